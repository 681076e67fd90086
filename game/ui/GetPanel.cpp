/*
 * Shows the award for a sphere number and pays it in coins. A number raised by the play manager
 * enters Show, which looks up its row, fixes both amounts in award and doubleAward and fades the
 * panel in. The plain button pays at once, the other only from the callback of a rewarded video.
 * Both ways, and a number without a row, end in Close, which passes control back to the hint
 * queue. Init must run first, since it finds the widgets and makes the subscriptions that drive
 * the rest.
 */
#include "game/ui/GetPanel.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsMgr.h"
#include "game/play/EventManager.h"
#include "game/play/PlayManager.h"
#include "game/player/PlayerManager.h"
#include "game/tables/BLTools.h"
#include "game/tables/ConfigManager.h"
#include "game/tables/GetAwardModel.h"
#include "game/tables/ModelManager.h"

ENGINE_REGISTER_COMPONENT(GetPanel)

void GetPanel::Init() {
    cg = gameObject()->GetComponent<engine::CanvasGroup>();
    text = BLTools::GetChild<engine::Text>(transform(), "Text");
    _localizationParamsManager = BLTools::GetChild<engine::LocalizedText>(transform(), "Text");
    awardBtn = BLTools::GetChild<engine::Button>(transform(), "AwardBtn");
    awardText = BLTools::GetChild<engine::Text>(transform(), "AwardBtn/Text");
    doubleAwardBtn = BLTools::GetChild<engine::Button>(transform(), "DoubleAwardBtn");
    doubleAwardText = BLTools::GetChild<engine::Text>(transform(), "DoubleAwardBtn/Group/Text");
    subscriptions_.push_back(awardBtn->onClick.Connect([this] { ClickAward(); }));
    subscriptions_.push_back(doubleAwardBtn->onClick.Connect([this] { ClickDoubleAward(); }));
    subscriptions_.push_back(
        PlayManager::Instance().OnGetPanelShow.Connect([this](int n) { Show(n); }));
    subscriptions_.push_back(AdsMgr::Instance().OnRewardedReadyChanged.Connect(
        [this](bool ready) { OnRewardedReadyChanged(ready); }));
    gameObject()->SetActive(false);
}

// With award 1,500,000,000 and multiplier 2 the 64-bit product is 3,000,000,000, which is cut to
// 2,147,483,647 instead of overflowing an int. A negative product comes back as 0.
int GetPanel::DoubleAward(int award, int multiplier) {
    const std::int64_t wide = std::int64_t{award} * multiplier;
    return static_cast<int>(
        std::clamp<std::int64_t>(wide, 0, std::numeric_limits<std::int32_t>::max()));
}

void GetPanel::Show(int sphereNumber) {
    // A number raised while the panel is up is ignored, so the amounts on the buttons stay the
    // ones that get paid.
    if (gameObject()->activeSelf())
        return;
    const auto* row =
        Tables::ModelManager::Instance().getModel<Tables::GetAwardModel>("GetAward", sphereNumber);
    if (!row) {
        // Only numbers of the table are queued; should one slip through, the queue goes on.
        engine::Log::Error("奖励表没有这个球 ", sphereNumber);
        Close();
        return;
    }
    ++showing_;
    _localizationParamsManager->SetParameterValue("GetValue", std::to_string(sphereNumber), true);
    award = row->coin();
    doubleAward =
        DoubleAward(award, Manager::ConfigManager::Instance().GetGameConfig().getNumDoubel);
    awardText->SetText("+" + std::to_string(award));
    doubleAwardText->SetText("+" + std::to_string(doubleAward));
    doubleAwardBtn->SetInteractable(AdsMgr::Instance().IsAdsReady(AdsMgr::AdsType::Rewarded));
    // Close does not stop the fade, so one left from a short showing could still be moving alpha
    // when it is set to 0 here.
    engine::Tween::KillAll(cg);
    cg->alpha = 0;
    gameObject()->SetActive(true);
    engine::Tween::Fade(cg, 1, 0.5f);
}

// Availability is asked when the panel shows and followed while it is up, so a video closed
// early leaves the button dimmed until the next one has loaded.
void GetPanel::OnRewardedReadyChanged(bool ready) {
    if (gameObject()->activeSelf())
        doubleAwardBtn->SetInteractable(ready);
}

void GetPanel::ClickAward() {
    PlayerManager::Instance().AddCoinNum(award);
    Close();
}

void GetPanel::ClickDoubleAward() {
    // Copied at the click: if the video began in showing 4 and ends in showing 5, the numbers
    // differ and nothing is paid.
    const std::uint32_t showing = showing_;
    AdsMgr::Instance().ShowRewardedVideo([this, showing, alive = lifetime().watch()] {
        // The lifetime test comes first because the other two read members of the panel.
        if (!alive.alive() || showing != showing_ || !gameObject()->activeSelf())
            return;
        PlayerManager::Instance().AddCoinNum(doubleAward);
        Close();
    });
}

void GetPanel::Close() {
    // Hidden before the queue is told: if the queue raises the next number at once, Show would
    // turn it away while the panel is still active.
    gameObject()->SetActive(false);
    PlayManager::Instance().OnShowGetEnd();
    EventManager::Instance().CallHintQueueBack();
}
