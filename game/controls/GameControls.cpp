#include "game/controls/GameControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/Rect.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/Keys.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/run/Driver.h"
#include "engine/run/Runtime.h"
#include "engine/run/Single.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "game/play/PlayManager.h"
#include "game/props/BombBtnLogic.h"
#include "game/props/NeedleBtnLogic.h"
#include "game/props/NeedlePropItem.h"
#include "game/props/PropUI.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITop.h"
#include "services/adsdk/AdSdk.h"
#include "services/adsdk/LocalAdNetwork.h"

namespace {

bool Pressed(const engine::Keys& keys, GameAction action) {
    return ControlMap::Pressed(keys, action);
}

engine::Button* PropButtonOf(GameAction prop) {
    const PropUI* bar = UIManager::Instance()->propUI;
    if (!bar)
        return nullptr;
    if (prop == GameAction::Bomb)
        return bar->bombBtnLogic ? bar->bombBtnLogic->bombBtn : nullptr;
    return bar->needleBtnLogic ? bar->needleBtnLogic->needleBtn : nullptr;
}

}  // namespace

GameControls& GameControls::Instance() {
    return engine::Single<GameControls>::Get();
}

void GameControls::Init(engine::Driver& gameMgr) {
    // Made now, so that play makes nothing.
    engine::Keys::Instance();
    engine::FocusRing::Instance();
    panels_.Init();
    needle_ = engine::Scene::Current().FindObjectOfType<NeedlePropItem>(true);
    update_ = gameMgr.FrameUpdate().Connect([this] { Step(); });
}

void GameControls::Step() {
    const engine::Keys& keys = engine::Keys::Instance();
    keysUsed_ = keysUsed_ || keys.anyKeyDown();
    hand_.Step();
    // While a person's finger (the mouse) is down, it plays: the keys' finger would make two,
    // and two fingers never drop.
    for (const engine::Touch& t : engine::Input::Instance().touches()) {
        if (t.fingerId != KeyHand::kFinger) {
            hand_.Cancel();
            return;
        }
    }
    if (AnswerVideo(keys))
        return;
    const PanelKeys::Open open = panels_.Top();
    if (open.panel) {
        AnswerPanel(keys, open);
        return;
    }
    if (focusPanel_) {
        engine::FocusRing::Instance().Clear();
        focusPanel_ = nullptr;
    }
    Play(keys);
}

bool GameControls::AnswerVideo(const engine::Keys& keys) {
    const auto* local =
        dynamic_cast<const services::LocalAdNetwork*>(&services::AdSdk::Instance().network());
    const auto* video = local ? local->video() : nullptr;
    if (!video)
        return false;
    hand_.Cancel();
    // Enter only once the video has played out, so it never throws a reward away; Esc closes
    // it at any time, as its close button does.
    if (Pressed(keys, GameAction::Back) || (Pressed(keys, GameAction::Confirm) && video->completed))
        hand_.Tap(local->Layout().videoClose.center());
    return true;
}

void GameControls::AnswerPanel(const engine::Keys& keys, const PanelKeys::Open& open) {
    // A finger on the tray comes off before it goes to a panel.
    hand_.Cancel();
    pendingProp_ = GameAction::Count;
    if (!keysUsed_)
        return;  // a player on the mouse sees no focus frame
    engine::FocusRing& ring = engine::FocusRing::Instance();
    if (open.panel != focusPanel_) {
        ring.SetOrder(open.order, open.first);
        focusPanel_ = open.panel;
    } else {
        ring.Refresh(open.order);
    }
    // A framed slider (the rating's stars) takes ← and →; Tab and ↑ ↓ still move on.
    auto* slider = dynamic_cast<engine::Slider*>(ring.focused());
    const bool sideways = slider && engine::FocusRing::Usable(slider);
    const int side =
        (Pressed(keys, GameAction::Right) ? 1 : 0) - (Pressed(keys, GameAction::Left) ? 1 : 0);
    if (sideways && side != 0) {
        const float step = slider->wholeNumbers()
                               ? 1.0f
                               : (slider->maxValue() - slider->minValue()) / kSliderSteps;
        slider->SetValue(slider->value() + static_cast<float>(side) * step);
    } else if (side != 0) {
        ring.Move(side);
    }
    // ↑ ↓ scroll a grid where the panel has one, as a turn of the wheel over it.
    const int upDown =
        (Pressed(keys, GameAction::Up) ? 1 : 0) - (Pressed(keys, GameAction::Down) ? 1 : 0);
    engine::Rect grid;
    if (upDown != 0 && open.scroll && engine::Canvas::ScreenRectOf(open.scroll, grid))
        engine::Input::Instance().ScrollWheel(grid.center(), {0, static_cast<float>(upDown)});
    else if (upDown != 0)
        ring.Move(-upDown);
    if (Pressed(keys, GameAction::FocusNext))
        ring.Move(1);
    if (Pressed(keys, GameAction::FocusPrevious))
        ring.Move(-1);
    const bool onSettings = open.panel == UIManager::Instance()->settingPanel;
    if (Pressed(keys, GameAction::Confirm)) {
        // A button or a switch presses where it is; a slider has no press of its own.
        const engine::Selectable* focused = ring.focused();
        TapAt(focused && !slider ? focused->gameObject() : open.main);
    } else if (Pressed(keys, GameAction::Back) ||
               (onSettings && Pressed(keys, GameAction::Settings))) {
        TapAt(open.back);
    }
}

void GameControls::Play(const engine::Keys& keys) {
    if (Pressed(keys, GameAction::Bomb))
        pendingProp_ = GameAction::Bomb;
    else if (Pressed(keys, GameAction::Needle))
        pendingProp_ = GameAction::Needle;
    if (pendingProp_ != GameAction::Count) {
        if (Pressed(keys, GameAction::Bomb) || Pressed(keys, GameAction::Needle))
            pendingFrames_ = 0;
        if (PressProp())
            return;
    }
    if (Pressed(keys, GameAction::Settings)) {
        const UITop* hud = UIManager::Instance()->_uiTop;
        if (hud && TapAt(hud->settingBtn ? hud->settingBtn->gameObject() : nullptr))
            return;
    }
    if (needle_ && needle_->isOut()) {
        Drag(ControlMap::Steer(keys), kNeedleSpeed);
        if (Pressed(keys, GameAction::Poke)) {
            if (hand_.down())
                hand_.Lift();
            else
                hand_.Tap(TrayMiddle());
        }
        return;
    }
    const PlayManager& play = PlayManager::Instance();
    if (!play.isGame || !play.sphereTmp) {
        // Play stopped (a prop runs, the round is lost): the finger comes off without dropping.
        hand_.Cancel();
        return;
    }
    Drag({ControlMap::Steer(keys).x, 0}, kAimSpeed);
    if (Pressed(keys, GameAction::Drop)) {
        if (hand_.down())
            hand_.Lift();
        else
            hand_.Tap(TrayMiddle());
    }
}

bool GameControls::PressProp() {
    const engine::Button* button = PropButtonOf(pendingProp_);
    if (button && button->isActiveAndEnabled()) {
        pendingProp_ = GameAction::Count;
        TapAt(button->gameObject());
        return true;
    }
    // The bar comes up at a touch of the tray during play, as for a finger.
    if (++pendingFrames_ > kPropWaitFrames) {
        pendingProp_ = GameAction::Count;
        return false;
    }
    const PlayManager& play = PlayManager::Instance();
    if (play.isGame && play.sphereTmp && !hand_.down())
        hand_.Touch(TrayMiddle());
    return false;
}

void GameControls::Drag(engine::Vector2 steer, float speed) {
    if (steer == engine::Vector2(0)) {
        // Let go of the keys, the finger comes off without a release: a drop is its own key.
        if (pendingProp_ == GameAction::Count)
            hand_.Cancel();
        return;
    }
    if (!hand_.down())
        hand_.Touch(TrayMiddle());
    // By time held: the same travel a second at any frame rate.
    const float seconds = engine::Runtime::Current().time().deltaTime;
    const float worldPerPixel = engine::DragToWorld(1);
    if (worldPerPixel > 0)
        hand_.MoveBy(steer * (speed * seconds / worldPerPixel));
}

engine::Vector2 GameControls::TrayMiddle() const {
    engine::Driver* driver = engine::Driver::Find();
    if (const engine::Camera* camera = driver ? driver->GameView() : nullptr) {
        const engine::Vector3 p = camera->WorldToScreenPoint({0, -0.2f, 0});
        return {p.x, p.y};
    }
    return engine::Screen::Instance().size() * 0.5f;
}

bool GameControls::TapAt(const engine::GameObject* go) {
    if (!go || !go->activeInHierarchy())
        return false;
    engine::Canvas::ForceUpdateCanvases();
    engine::Rect r;
    if (!engine::Canvas::ScreenRectOf(go, r))
        return false;
    hand_.Tap(r.center());
    return true;
}
