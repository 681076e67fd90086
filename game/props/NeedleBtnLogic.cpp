/*
 * Runs the needle button through the shared PropButton rules and adds a one-time introduction.
 * Init must come first, as it finds the widgets and the animator that the other methods use. Stock
 * and video events then keep the button current, and ShowGuide, called as the bar appears, decides
 * whether to give the free needle and start the pulse.
 */
#include "game/props/NeedleBtnLogic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsMgr.h"
#include "game/play/PlayManager.h"
#include "game/play/PropManager.h"
#include "game/player/PlayerManager.h"
#include "game/props/PropButton.h"
#include "game/tables/ModelManager.h"
#include "game/tables/PropDataModel.h"

ENGINE_REGISTER_COMPONENT(NeedleBtnLogic)

namespace {

// The player's level at which the needle is introduced, with one given.
constexpr int kGuideLevel = 10;

}  // namespace

void NeedleBtnLogic::Init() {
    PropButton::Find(*this, needleBtn, needleImg, needleNumText);
    ani = gameObject()->GetComponent<engine::Animator>();
    propData =
        Tables::ModelManager::Instance().getModel<Tables::PropDataModel>("PropData", kPropId);
    // Widgets may be missing, so the click is connected only if the button was found; the stock
    // and video events are followed either way.
    if (needleBtn)
        subscriptions_.push_back(needleBtn->onClick.Connect([this] { ClickNeedleBtn(); }));
    subscriptions_.push_back(PlayerManager::Instance().PropNumChangedEvent.Connect(
        [this](int propId, int count) { ShowNeedleState(propId, count); }));
    subscriptions_.push_back(AdsMgr::Instance().OnRewardedReadyChanged.Connect(
        [this](bool isReady) { NeedleRewardedReadyChanged(isReady); }));
}

void NeedleBtnLogic::ClickNeedleBtn() {
    // The stock path has already spent a needle when its callback runs. The video path has spent
    // none, so it can either start the needle at once or add one to the stock, and the board is
    // checked when the reward arrives, not when the button was pressed.
    PropButton::Press(
        kPropId, PropManager::PropType::Needle,
        [] { PropManager::Instance().UseNeedleProp(nullptr); },
        [] {
            // Nothing to pop on an empty board: the paid needle waits in the stock.
            if (PlayManager::Instance().gameSphereList.empty())
                PlayerManager::Instance().AddPropNum(kPropId, 1);
            else
                PropManager::Instance().UseNeedleProp(nullptr);
        });
}

void NeedleBtnLogic::ShowNeedleState(int propId, int count) {
    if (propId == kPropId)
        PropButton::ShowStock(needleBtn, needleImg, needleNumText, count);
}

void NeedleBtnLogic::NeedleRewardedReadyChanged(bool isReady) {
    PropButton::ShowVideoReady(needleBtn, kPropId, isReady);
}

void NeedleBtnLogic::ShowGuide() {
    engine::Transform* t = transform();
    // A pulse from an earlier showing is still going.
    if (t->localScale() != engine::Vector3(1)) {
        // The animator is stopped before the scale is reset, since a running one could write its
        // own scale over it.
        if (ani)
            ani->SetEnabled(false);
        t->SetLocalScale(engine::Vector3(1));
    }
    PlayerManager& player = PlayerManager::Instance();
    // The level must match exactly: a player whose bar is first shown at level 11 gets no gift.
    // The stored flag keeps later showings at level 10 from giving another.
    if (player.GetLevel() != kGuideLevel || player.GetNeedleGuide())
        return;
    if (ani)
        ani->SetEnabled(true);
    // The flag is set before the needle is added, so anything that reaches ShowGuide again during
    // the gift finds it already given.
    player.SetNeedleGuide();
    player.AddPropNum(kPropId, 1);
    if (ani)
        ani->Play("BtnScale");
}
