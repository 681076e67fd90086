/*
 * Shows and hides the prop bar as play moves on, and sets up its two buttons. A restart, a level
 * change, a closed reward display or the start of a prop hides it; a moved sphere or the end of a
 * prop brings it back with a fade. The object's own active flag is the only record of which state
 * it is in.
 */
#include "game/props/PropUI.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "game/play/PlayManager.h"
#include "game/play/PropManager.h"
#include "game/player/PlayerManager.h"
#include "game/props/BombBtnLogic.h"
#include "game/props/NeedleBtnLogic.h"
#include "game/tables/BLTools.h"

ENGINE_REGISTER_COMPONENT(PropUI)

void PropUI::Init() {
    cg = BLTools::GetChild<engine::CanvasGroup>(transform(), "ButtonGroup");
    bombBtnLogic = BLTools::GetChild<BombBtnLogic>(transform(), "ButtonGroup/BombBtn");
    needleBtnLogic = BLTools::GetChild<NeedleBtnLogic>(transform(), "ButtonGroup/NeedleBtn");
    if (bombBtnLogic)
        bombBtnLogic->Inti();
    if (needleBtnLogic)
        needleBtnLogic->Init();

    PlayManager& play = PlayManager::Instance();
    // These subscriptions belong to the component and not to its visibility, so a hidden bar still
    // hears the events that show it again.
    subscriptions_.push_back(play.OnRestGame.Connect([this] { CloseUI(); }));
    subscriptions_.push_back(
        PlayerManager::Instance().LevelChangedEvent.Connect([this](int) { CloseUI(); }));
    subscriptions_.push_back(play.OnCloseShowGet.Connect([this] { CloseUI(); }));
    subscriptions_.push_back(play.OnMoveSphere.Connect([this] { ShowUI(); }));
    PropManager& props = PropManager::Instance();
    subscriptions_.push_back(
        props.OnUsePropEvent.Connect([this](PropManager::PropType) { CloseUI(); }));
    subscriptions_.push_back(
        props.OnUsePropEndEvent.Connect([this](PropManager::PropType) { ShowUI(); }));
}

void PropUI::ShowUI() {
    // Repeated events while the bar is up stop here, so they neither restart the fade nor run the
    // needle's guide again.
    if (gameObject()->activeSelf())
        return;
    // Made transparent before activation, so the bar does not appear at full strength ahead of its
    // fade.
    if (cg)
        cg->alpha = 0;
    gameObject()->SetActive(true);
    uiTweener.Kill(true);
    if (cg) {
        uiTweener = engine::Tween::Fade(cg, 1, kFadeSeconds);
    }
    // Runs after activation, so the pulse starts on a visible button. A level change has hidden
    // the bar, so the next showing is what meets the new level.
    if (needleBtnLogic)
        needleBtnLogic->ShowGuide();
}

void PropUI::CloseUI() {
    if (!gameObject()->activeSelf())
        return;
    gameObject()->SetActive(false);
    // Ends a fade cut short by hiding, so it does not go on changing the group's alpha out of
    // sight.
    uiTweener.Kill(true);
}
