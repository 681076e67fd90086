#pragma once

#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Subscription.h"

namespace engine {
class CanvasGroup;
}

// Announces a new level, as a hint of the hint queue. The level rises when the player dismisses
// the panel, which can only be done once the prompt to go on has faded in (2.1 s); that is also
// the moment a full-screen video may come.
class LevelUpPanel : public engine::ComponentOf<LevelUpPanel> {
public:
    engine::CanvasGroup* upCG = nullptr;
    engine::CanvasGroup* continueCG = nullptr;
    bool isContinue = false;
    // The prompt to go on is shown and a full-screen video is ready: the driver's level rule
    // decides whether it plays.
    engine::Event<> OnInterstitialWanted;

    void Init();

private:
    void Show();
    void ShowContinue();
    void Close();

    std::vector<engine::Subscription> subscriptions_;
};
