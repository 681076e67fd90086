#include "game/props/BombBtnLogic.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsMgr.h"
#include "game/play/PlayManager.h"
#include "game/play/PropManager.h"
#include "game/player/PlayerManager.h"
#include "game/tables/BLTools.h"
#include "game/tables/ModelManager.h"
#include "game/tables/PropDataModel.h"

ENGINE_REGISTER_COMPONENT(BombBtnLogic)

void BombBtnLogic::Inti() {
    bombBtn = gameObject()->GetComponent<engine::Button>();
    bombImg = BLTools::GetChild<engine::Image>(transform(), "VideoImg");
    bombNumText = BLTools::GetChild<engine::Text>(transform(), "NumText");
    propDataModel =
        Tables::ModelManager::Instance().getModel<Tables::PropDataModel>("PropData", kPropId);
    if (bombBtn)
        subscriptions_.push_back(bombBtn->onClick.Connect([this] { ClickBombBtn(); }));
    subscriptions_.push_back(PlayerManager::Instance().PropNumChangedEvent.Connect(
        [this](int propId, int count) { ShowBombState(propId, count); }));
    // The facade's list has no way out, so the handler checks that the button still exists.
    AdsMgr::Instance().OnRewardedReadyChanged.push_back(
        [this, alive = lifetime().watch()](bool isReady) {
            if (alive.alive())
                BombRewardedReadyChanged(isReady);
        });
}

void BombBtnLogic::ClickBombBtn() {
    if (!PlayManager::Instance().isGame)
        return;
    PropManager& props = PropManager::Instance();
    props.ClickPropBtn(PropManager::PropType::Bomb);
    PlayerManager& player = PlayerManager::Instance();
    if (player.GetPropNum(kPropId) > 0) {
        player.UseProp(kPropId, 1);
        props.UseBombProp(nullptr);
        return;
    }
    AdsMgr& ads = AdsMgr::Instance();
    if (ads.IsAdsReady(AdsMgr::AdsType::Rewarded))
        ads.ShowRewardedVideo([] { PropManager::Instance().UseBombProp(nullptr); });
}

void BombBtnLogic::ShowBombState(int propId, int count) {
    if (propId != kPropId)
        return;
    const bool stocked = count > 0;
    if (bombNumText) {
        if (stocked)
            bombNumText->SetText("x" + std::to_string(count));
        bombNumText->gameObject()->SetActive(stocked);
    }
    if (bombImg)
        bombImg->gameObject()->SetActive(!stocked);
    if (bombBtn)
        bombBtn->SetInteractable(stocked ||
                                 AdsMgr::Instance().IsAdsReady(AdsMgr::AdsType::Rewarded));
}

void BombBtnLogic::BombRewardedReadyChanged(bool isReady) {
    if (bombBtn)
        bombBtn->SetInteractable(PlayerManager::Instance().GetPropNum(kPropId) > 0 || isReady);
}
