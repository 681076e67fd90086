#pragma once

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Subscription.h"
#include "engine/core/Transient.h"
#include "engine/run/DelayedCalls.h"

namespace engine {
class LocalizedText;
}
struct SaveProblem;

// A small line below the HUD that tells the player when their progress is not reaching its file,
// or that a damaged save was kept under another name. It takes no touches, so play goes on
// under it, and goes by itself after a while; the problem is shown again only when it changes.
class SaveNotice : public engine::ComponentOf<SaveNotice> {
public:
    static constexpr float kShowSeconds = 8;

    // Shows what the profile store has to tell from start-up, then follows it.
    void Init();
    void Show(const SaveProblem& problem);
    void Hide();

private:
    engine::Transient<engine::LocalizedText*> label_;
    engine::Transient<engine::InvokeHandle> hide_;
    engine::Subscription problem_;
};
