#include "game/props/NeedleBtnLogic.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Animator.h"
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

ENGINE_REGISTER_COMPONENT(NeedleBtnLogic)

namespace {

// The player's level at which the needle is introduced, with one given.
constexpr int kGuideLevel = 10;

}  // namespace

void NeedleBtnLogic::Init() {
    needleBtn = gameObject()->GetComponent<engine::Button>();
    needleImg = BLTools::GetChild<engine::Image>(transform(), "VideoImg");
    needleNumText = BLTools::GetChild<engine::Text>(transform(), "NumText");
    ani = gameObject()->GetComponent<engine::Animator>();
    propData =
        Tables::ModelManager::Instance().getModel<Tables::PropDataModel>("PropData", kPropId);
    if (needleBtn)
        subscriptions_.push_back(needleBtn->onClick.Connect([this] { ClickNeedleBtn(); }));
    subscriptions_.push_back(PlayerManager::Instance().PropNumChangedEvent.Connect(
        [this](int propId, int count) { ShowNeedleState(propId, count); }));
    // The facade's list has no way out, so the handler checks that the button still exists.
    AdsMgr::Instance().OnRewardedReadyChanged.push_back(
        [this, alive = lifetime().watch()](bool isReady) {
            if (alive.alive())
                NeedleRewardedReadyChanged(isReady);
        });
}

void NeedleBtnLogic::ClickNeedleBtn() {
    if (!PlayManager::Instance().isGame)
        return;
    PropManager& props = PropManager::Instance();
    props.ClickPropBtn(PropManager::PropType::Needle);
    PlayerManager& player = PlayerManager::Instance();
    if (player.GetPropNum(kPropId) > 0) {
        player.UseProp(kPropId, 1);
        props.UseNeedleProp(nullptr);
        return;
    }
    AdsMgr& ads = AdsMgr::Instance();
    if (!ads.IsAdsReady(AdsMgr::AdsType::Rewarded))
        return;
    ads.ShowRewardedVideo([] {
        // Nothing to pop on an empty board: the paid needle waits in the stock.
        if (PlayManager::Instance().gameSphereList.empty())
            PlayerManager::Instance().AddPropNum(kPropId, 1);
        else
            PropManager::Instance().UseNeedleProp(nullptr);
    });
}

void NeedleBtnLogic::ShowNeedleState(int propId, int count) {
    if (propId != kPropId)
        return;
    const bool stocked = count > 0;
    if (needleNumText) {
        if (stocked)
            needleNumText->SetText("x" + std::to_string(count));
        needleNumText->gameObject()->SetActive(stocked);
    }
    if (needleImg)
        needleImg->gameObject()->SetActive(!stocked);
    if (needleBtn)
        needleBtn->SetInteractable(stocked ||
                                   AdsMgr::Instance().IsAdsReady(AdsMgr::AdsType::Rewarded));
}

void NeedleBtnLogic::NeedleRewardedReadyChanged(bool isReady) {
    if (needleBtn)
        needleBtn->SetInteractable(PlayerManager::Instance().GetPropNum(kPropId) > 0 || isReady);
}

void NeedleBtnLogic::ShowGuide() {
    engine::Transform* t = transform();
    // A pulse from an earlier showing is still going.
    if (t->localScale() != engine::Vector3(1)) {
        if (ani)
            ani->SetEnabled(false);
        t->SetLocalScale(engine::Vector3(1));
    }
    PlayerManager& player = PlayerManager::Instance();
    if (player.GetLevel() != kGuideLevel || player.GetNeedleGuide())
        return;
    if (ani)
        ani->SetEnabled(true);
    player.SetNeedleGuide();
    player.AddPropNum(kPropId, 1);
    if (ani)
        ani->Play("BtnScale");
}
