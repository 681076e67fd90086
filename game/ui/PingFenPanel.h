#pragma once

#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Subscription.h"
#include "engine/run/DelayedCalls.h"

namespace engine {
class Button;
class GameObject;
class Slider;
}  // namespace engine

// The rating prompt on the canvas child "PingFen": one to five stars, reported to analytics
// through the UI root; four or five send the player on to the store page. It is offered once,
// to the players the profile picked for it, when the hint queue has run dry after the player has
// reached kAskFromLevel, and never over another panel.
class PingFenPanel : public engine::ComponentOf<PingFenPanel> {
public:
    engine::GameObject* pingfenGo = nullptr;
    engine::GameObject* thanksGo = nullptr;
    engine::Slider* slider = nullptr;
    engine::Button* closeBtn = nullptr;
    engine::Button* trueBtn = nullptr;

    // Two level-ups in: the player knows the game by then.
    static constexpr int kAskFromLevel = 3;
    // The profile's rating flag of a player who is to be asked.
    static constexpr int kToBeAsked = 1;
    static constexpr float kThanksSeconds = 1;
    static constexpr int kStoreFromStars = 4;

    PingFenPanel() = default;
    // A copy finds its widgets and subscribes in its own Init.
    PingFenPanel(const PingFenPanel& o) : ComponentOf(o) {}

    void Init();
    // The hook on the hint queue running dry: opens the prompt when the moment is right.
    void ShowPingFen();
    // Opens the prompt as new: the rating view, no star chosen.
    void Show();
    void ClickTrue();
    void ClickClose();

private:
    bool IsAnotherPanelOpen() const;
    void ShowStars(int stars);

    std::vector<engine::Subscription> subscriptions_;
    std::vector<engine::GameObject*> stars_;  // the lit star of each place, 1 to 5
    engine::InvokeHandle closing_;
};
