#pragma once

#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Subscription.h"

namespace engine {
class Button;
}

// Asks whether to give up the game, opened from the HUD's restart button. Giving up loses the
// round, so the player still meets the revive offer before a new game begins.
class RestGamePanel : public engine::ComponentOf<RestGamePanel> {
public:
    engine::Button* RestBtn = nullptr;
    engine::Button* BackBtn = nullptr;

    void Init();

private:
    void Show();
    void ClickRest();
    void ClickBack();

    std::vector<engine::Subscription> subscriptions_;
};
