#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Subscription.h"

namespace engine {
class Button;
class CanvasGroup;
class LocalizedText;
}  // namespace engine

// Opens when the round is lost: the lost message first (for a round the player gave up, that it
// ended by choice), then the offer to clear the small spheres for a rewarded video, and late, so
// that it is not tapped by reflex, the choice to start again. Play stays stopped behind it until
// one of the two is taken.
class RevivePanel : public engine::ComponentOf<RevivePanel> {
public:
    engine::CanvasGroup* dieHintCG = nullptr;
    engine::CanvasGroup* btnCG = nullptr;
    engine::Button* clearBtm = nullptr;
    engine::Button* noBtn = nullptr;
    engine::CanvasGroup* noBtnCg = nullptr;

    void Init();

private:
    void Show();
    void ClickClear();
    void ClickNo();
    void OnRewardedReadyChanged(bool ready);

    engine::LocalizedText* lostText_ = nullptr;
    engine::LocalizedText* lostTip_ = nullptr;
    std::vector<engine::Subscription> subscriptions_;
    // Counts the showings, so that a video finished after its showing ended grants nothing.
    std::uint32_t showing_ = 0;
};
