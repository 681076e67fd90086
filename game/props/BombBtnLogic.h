#pragma once

#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Subscription.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
namespace Tables {
class PropDataModel;
}

// The bomb button of the prop bar: shows the bomb stock as x<count>, or the video icon when the
// stock is empty. A press during play spends one bomb, or with none left plays a rewarded video
// whose reward is the bomb.
class BombBtnLogic : public engine::ComponentOf<BombBtnLogic> {
public:
    static constexpr int kPropId = 0;

    engine::Button* bombBtn = nullptr;
    engine::Image* bombImg = nullptr;
    engine::Text* bombNumText = nullptr;
    Tables::PropDataModel* propDataModel = nullptr;

    BombBtnLogic() = default;
    // A copy finds its widgets and subscribes in its own Inti.
    BombBtnLogic(const BombBtnLogic& o) : ComponentOf(o) {}

    void Inti();
    void ClickBombBtn();

private:
    void ShowBombState(int propId, int count);
    void BombRewardedReadyChanged(bool isReady);

    std::vector<engine::Subscription> subscriptions_;
};
