/*
 * Connects the bomb button to the stock, the rewarded video and the bomb itself, leaving the rules
 * shared with the needle to PropButton. Inti finds the widgets and subscribes; after that a press
 * goes out through PropButton::Press, while stock and video events come back in to redraw the
 * button.
 */
#include "game/props/BombBtnLogic.h"

#include "engine/ui/Button.h"
#include "game/ads/AdsMgr.h"
#include "game/play/PropManager.h"
#include "game/player/PlayerManager.h"
#include "game/props/PropButton.h"
#include "game/tables/ModelManager.h"
#include "game/tables/PropDataModel.h"

ENGINE_REGISTER_COMPONENT(BombBtnLogic)

void BombBtnLogic::Inti() {
    PropButton::Find(*this, bombBtn, bombImg, bombNumText);
    propDataModel =
        Tables::ModelManager::Instance().getModel<Tables::PropDataModel>("PropData", kPropId);
    // Each handler captures this, so its subscription is kept in the component. A second Inti
    // would add a second set, and one press would then be handled twice.
    if (bombBtn)
        subscriptions_.push_back(bombBtn->onClick.Connect([this] { ClickBombBtn(); }));
    subscriptions_.push_back(PlayerManager::Instance().PropNumChangedEvent.Connect(
        [this](int propId, int count) { ShowBombState(propId, count); }));
    subscriptions_.push_back(AdsMgr::Instance().OnRewardedReadyChanged.Connect(
        [this](bool isReady) { BombRewardedReadyChanged(isReady); }));
}

void BombBtnLogic::ClickBombBtn() {
    // Both callbacks are the same because payment is settled before either runs: the first follows
    // a bomb taken from the stock, the second a watched video, which leaves the stock alone.
    PropButton::Press(
        kPropId, PropManager::PropType::Bomb, [] { PropManager::Instance().UseBombProp(nullptr); },
        [] { PropManager::Instance().UseBombProp(nullptr); });
}

void BombBtnLogic::ShowBombState(int propId, int count) {
    // The event reports changes of other props too; without this test a needle count would be
    // drawn on the bomb.
    if (propId == kPropId)
        PropButton::ShowStock(bombBtn, bombImg, bombNumText, count);
}

void BombBtnLogic::BombRewardedReadyChanged(bool isReady) {
    PropButton::ShowVideoReady(bombBtn, kPropId, isReady);
}
