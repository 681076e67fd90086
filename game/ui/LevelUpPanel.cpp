/*
 * Plays a timed announcement and raises the player's level once it is dismissed. Show starts a
 * chain of fades ending in ShowContinue, which sets isContinue; before that, a pointer release
 * reaches Close without effect. Close then adds the level and returns the turn to the hint queue.
 */
#include "game/ui/LevelUpPanel.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerTrigger.h"
#include "game/ads/AdsMgr.h"
#include "game/play/EventManager.h"
#include "game/play/PlayManager.h"
#include "game/player/PlayerManager.h"
#include "game/tables/BLTools.h"

ENGINE_REGISTER_COMPONENT(LevelUpPanel)

void LevelUpPanel::Init() {
    upCG = BLTools::GetChild<engine::CanvasGroup>(transform(), "Up");
    continueCG = BLTools::GetChild<engine::CanvasGroup>(transform(), "Continue");
    subscriptions_.push_back(PlayManager::Instance().ShowLevelUpPanel.Connect([this] { Show(); }));
    // One release handler for every showing; it only closes once dismissing is allowed.
    subscriptions_.push_back(
        engine::PointerTrigger::Get(gameObject())
            ->onPointerUp.Connect([this](engine::PointerEventData&) { Close(); }));
    gameObject()->SetActive(false);
}

void LevelUpPanel::Show() {
    if (gameObject()->activeSelf())
        return;
    isContinue = false;
    engine::Tween::KillAll(upCG);
    engine::Tween::KillAll(continueCG);
    upCG->alpha = 0;
    continueCG->alpha = 0;
    gameObject()->SetActive(true);
    // Counted from Show, the message is in at 0.5 s and fades out from 1.5 s to 2.0 s; the prompt
    // fades in from 1.6 s to 2.1 s.
    engine::Tween::Fade(upCG, 1, 0.5f).OnComplete([this] {
        engine::Tween::Fade(upCG, 0, 0.5f).SetDelay(1);
        engine::Tween::Fade(continueCG, 1, 0.5f).SetDelay(1.1f).OnComplete([this] {
            ShowContinue();
        });
    });
}

void LevelUpPanel::ShowContinue() {
    // Pacing is asked of the facade, the level rule of the driver.
    if (AdsMgr::Instance().IsAdsReady(AdsMgr::AdsType::Interstitial))
        OnInterstitialWanted.Raise();
    isContinue = true;
}

void LevelUpPanel::Close() {
    // isContinue stays true after closing, so the active test is what keeps another release from
    // adding a second level.
    if (!isContinue || !gameObject()->activeSelf())
        return;
    gameObject()->SetActive(false);
    PlayerManager::Instance().AddLevel(1);
    EventManager::Instance().CallHintQueueBack();
}
