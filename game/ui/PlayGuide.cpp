/*
 * Ties one object's visibility to play events: a game start, a restart or a drained hint queue
 * brings it up, and a moved sphere or a lost round takes it down.
 */
#include "game/ui/PlayGuide.h"

#include "engine/core/GameObject.h"
#include "game/play/EventManager.h"
#include "game/play/PlayManager.h"

ENGINE_REGISTER_COMPONENT(PlayGuide)

void PlayGuide::Init() {
    PlayManager& play = PlayManager::Instance();
    subscriptions_.push_back(play.OnGameStart.Connect([this] { Show(); }));
    subscriptions_.push_back(play.OnRestGame.Connect([this] { Show(); }));
    // A queue running dry over a lost round does not resume play, so the hint stays away.
    subscriptions_.push_back(EventManager::Instance().OnCallEventEnd.Connect([this] {
        if (!PlayManager::Instance().isDie)
            Show();
    }));
    subscriptions_.push_back(play.OnMoveSphere.Connect([this] { Hide(); }));
    subscriptions_.push_back(play.OnPlayerDie.Connect([this] { Hide(); }));
    // Hiding leaves the subscriptions in place, so the inactive object can still be brought back
    // by the next start event.
    Hide();
}

void PlayGuide::Show() {
    if (!gameObject()->activeSelf())
        gameObject()->SetActive(true);
}

void PlayGuide::Hide() {
    if (gameObject()->activeSelf())
        gameObject()->SetActive(false);
}
