#pragma once

#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Subscription.h"

namespace engine {
class Animator;
class Button;
class Image;
class Text;
}  // namespace engine
namespace Tables {
class PropDataModel;
}

// The needle button of the prop bar: the bomb button's ways with the needle, except that a
// needle paid by a video while the board is empty goes into the stock instead of being wasted.
// It also carries the needle's introduction: the first showing of the bar at level 10 gives one
// needle and pulses the button.
class NeedleBtnLogic : public engine::ComponentOf<NeedleBtnLogic> {
public:
    static constexpr int kPropId = 1;

    engine::Button* needleBtn = nullptr;
    engine::Image* needleImg = nullptr;
    engine::Text* needleNumText = nullptr;
    Tables::PropDataModel* propData = nullptr;
    engine::Animator* ani = nullptr;

    NeedleBtnLogic() = default;
    // A copy finds its widgets and subscribes in its own Init.
    NeedleBtnLogic(const NeedleBtnLogic& o) : ComponentOf(o) {}

    void Init();
    void ClickNeedleBtn();
    // Run each time the bar shows.
    void ShowGuide();

private:
    void ShowNeedleState(int propId, int count);
    void NeedleRewardedReadyChanged(bool isReady);

    std::vector<engine::Subscription> subscriptions_;
};
