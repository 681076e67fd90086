#pragma once

#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Subscription.h"
#include "engine/core/Transient.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class CanvasGroup;
}
class BombBtnLogic;
class NeedleBtnLogic;

// The prop bar on the canvas child "PropUI", above the banner strip: the bomb and needle buttons
// in the group "ButtonGroup". It fades in when the player touches the tray during play or a prop
// use ends, and hides while a prop runs, after a restart, a level change and the award panel.
class PropUI : public engine::ComponentOf<PropUI> {
public:
    static constexpr float kFadeSeconds = 0.2f;

    engine::CanvasGroup* cg = nullptr;
    BombBtnLogic* bombBtnLogic = nullptr;
    NeedleBtnLogic* needleBtnLogic = nullptr;
    engine::Transient<engine::TweenHandle> uiTweener;

    PropUI() = default;
    // A copy finds its group and buttons and subscribes in its own Init.
    PropUI(const PropUI& o) : ComponentOf(o) {}

    // Once, by the interface root.
    void Init();
    void ShowUI();
    void CloseUI();

private:
    std::vector<engine::Subscription> subscriptions_;
};
