#include "game/ui/RevivePanel.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LocalizedText.h"
#include "game/ads/AdsMgr.h"
#include "game/play/PlayManager.h"
#include "game/tables/BLTools.h"

ENGINE_REGISTER_COMPONENT(RevivePanel)

void RevivePanel::Init() {
    dieHintCG = BLTools::GetChild<engine::CanvasGroup>(transform(), "DieHit");
    btnCG = BLTools::GetChild<engine::CanvasGroup>(transform(), "BtnGroup");
    clearBtm = BLTools::GetChild<engine::Button>(transform(), "BtnGroup/ClearBtn");
    noBtn = BLTools::GetChild<engine::Button>(transform(), "BtnGroup/NoBtn");
    noBtnCg = BLTools::GetChild<engine::CanvasGroup>(transform(), "BtnGroup/NoBtn");
    lostText_ = BLTools::GetChild<engine::LocalizedText>(transform(), "DieHit/Text");
    lostTip_ = BLTools::GetChild<engine::LocalizedText>(transform(), "DieHit/Tip");
    subscriptions_.push_back(clearBtm->onClick.Connect([this] { ClickClear(); }));
    subscriptions_.push_back(noBtn->onClick.Connect([this] { ClickNo(); }));
    subscriptions_.push_back(PlayManager::Instance().OnPlayerDie.Connect([this] { Show(); }));
    subscriptions_.push_back(AdsMgr::Instance().OnRewardedReadyChanged.Connect(
        [this](bool ready) { OnRewardedReadyChanged(ready); }));
    gameObject()->SetActive(false);
}

void RevivePanel::Show() {
    ++showing_;
    for (engine::CanvasGroup* group : {dieHintCG, btnCG, noBtnCg})
        engine::Tween::KillAll(group);
    clearBtm->SetInteractable(AdsMgr::Instance().IsAdsReady(AdsMgr::AdsType::Rewarded));
    // A round the player chose to end was not lost to a full tray; the offer stays the same.
    const bool byChoice = PlayManager::Instance().isGiveUp;
    if (lostText_)
        lostText_->SetTerm(byChoice ? "Revive/GaveUp" : "Revive/Lost");
    if (lostTip_)
        lostTip_->SetTerm(byChoice ? "Revive/GaveUpTip" : "Revive/LostTip");
    noBtnCg->alpha = 0;
    dieHintCG->alpha = 0;
    btnCG->alpha = 0;
    noBtn->SetEnabled(false);
    gameObject()->SetActive(true);

    // The message is in by 0.5 s; the buttons fade in from 1.0 s to 1.5 s while it fades out;
    // the decline button fades in from 3.0 s and answers from 3.3 s.
    engine::Tween::Fade(dieHintCG, 1, 0.5f).OnComplete([this] {
        engine::Tween::Fade(dieHintCG, 0, 0.5f).SetDelay(0.5f);
        engine::Tween::Fade(btnCG, 1, 0.5f).SetDelay(0.5f);
        engine::Tween::Fade(noBtnCg, 1, 0.3f).SetDelay(2.5f).OnComplete([this] {
            noBtn->SetEnabled(true);
        });
    });
}

// Availability is asked when the panel shows and followed while it is up, so a video closed
// early leaves the button dimmed until the next one has loaded.
void RevivePanel::OnRewardedReadyChanged(bool ready) {
    if (gameObject()->activeSelf())
        clearBtm->SetInteractable(ready);
}

void RevivePanel::ClickClear() {
    const std::uint32_t showing = showing_;
    AdsMgr::Instance().ShowRewardedVideo([this, showing, alive = lifetime().watch()] {
        if (!alive.alive() || showing != showing_ || !gameObject()->activeSelf())
            return;
        gameObject()->SetActive(false);
        PlayManager::Instance().ReviveGame();
    });
}

void RevivePanel::ClickNo() {
    gameObject()->SetActive(false);
    PlayManager::Instance().RestGame();
}
