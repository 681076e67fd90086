#include "game/ui/RestGamePanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/play/PlayManager.h"
#include "game/tables/BLTools.h"
#include "game/ui/UIManager.h"

ENGINE_REGISTER_COMPONENT(RestGamePanel)

void RestGamePanel::Init() {
    RestBtn = BLTools::GetChild<engine::Button>(transform(), "RestGameBg/RestartBtn");
    BackBtn = BLTools::GetChild<engine::Button>(transform(), "RestGameBg/BackBtn");
    subscriptions_.push_back(RestBtn->onClick.Connect([this] { ClickRest(); }));
    subscriptions_.push_back(BackBtn->onClick.Connect([this] { ClickBack(); }));
    subscriptions_.push_back(UIManager::Instance()->ClickRestBtnEvent.Connect([this] { Show(); }));
    gameObject()->SetActive(false);
}

// Giving up is only offered while play is live: during a prop, the bomb of a revive or a queued
// hint the board is mid-sequence, and a lost round already has the revive panel up.
void RestGamePanel::Show() {
    if (PlayManager::Instance().isGame)
        gameObject()->SetActive(true);
}

void RestGamePanel::ClickRest() {
    PlayManager& play = PlayManager::Instance();
    // Play may have paused since the panel opened (a hint queued by a fusion still rolling);
    // the press waits for play to go on.
    if (!play.isGame)
        return;
    play.GameDie(true);
    gameObject()->SetActive(false);
}

void RestGamePanel::ClickBack() {
    gameObject()->SetActive(false);
}
