#pragma once

#include <array>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "game/player/SceneSphereData.h"

namespace engine {
class Collider;
class Driver;
class GameObject;
}  // namespace engine
class SphereBase;
class SphereItem;

// Runs the game on the board: which sphere comes next, touches turned into aiming and dropping,
// fusions, loss, revive and restart, and saving and restoring the board. The spheres' lives on
// the tray (the board list among them) are the Board's; the operations on the list here hand
// over to it. The rest of the game follows the board through the events below.
class PlayManager {
public:
    PlayManager();
    static PlayManager& Instance();
    static constexpr std::size_t kBoardLimit = kSavedBoardLimit;

    engine::GameObject* _sphereGroup = nullptr;
    int currentBronIndex = 0;
    int nextBronIndex = 0;
    engine::Driver* gameManager = nullptr;
    const std::array<int, 4> sphereIndex{2, 4, 8, 16};
    SphereBase* sphereTmp = nullptr;
    bool isGame = true;
    bool isBronSphere = true;
    bool isOnUI = false;
    // The round is lost and waits for the revive or the restart: nothing else may set the live
    // flag again meanwhile (a hint queue running dry, an award panel closing).
    bool isDie = false;
    // The lost round was ended by the player's choice (the restart button), not by a full tray.
    bool isGiveUp = false;
    std::vector<engine::Collider*> collidersTmp;
    engine::Vector3 dieVt3{0};
    bool isDieTmp = false;
    // The Board's list, in the order spheres were added.
    const std::vector<SphereBase*>& gameSphereList;
    std::vector<SceneSphereData>* sceneDic = nullptr;

    engine::Event<> OnGameStart;
    engine::Event<int> OnNextSphere;
    engine::Event<> OnMoveSphere;
    engine::Event<> OnPlayerDie;
    engine::Event<> OnRestGame;
    engine::Event<> OnReviveGame;
    engine::Event<> ShowLevelUpPanel;
    engine::Event<int> OnGetPanelShow;
    engine::Event<> OnCloseShowGet;
    engine::Event<int> OnMaxSphereFuseEvent;

    // Given the driver whose frame, pause and quit lists it follows.
    void Init(engine::Driver* gameMgr);
    void GameStart();
    void GetBronIndex();
    void SphereBron();
    void OnUpdate();
    void OnClickScreen();
    void MoveSphere();
    void ExitClickScreen();
    void FuseSphere(SphereItem* top, SphereItem* bom);
    void FuseMaxSphere(SphereItem* top, SphereItem* bom);
    bool DieJudge(SphereBase* sphereItem);
    void GameDie(bool byChoice = false);
    void ReviveGame();
    void RestGame();
    void AddGameSphere(SphereBase* sphereItem);
    void RemoveGameSphere(SphereItem* sphereItem);
    void RemoveAllGameSphere();
    void CloseAllSpherePhysics();
    void RecoverAllSpherePhysics();
    void IsUpgrade(int num);
    void ShowGetPanel(int sphereid);
    void OnShowGetEnd();
    void OnMaxSphereFuse(int num);
    void SetGamePuse();
    void SetGamePlay();
    void DestroyCurrentSphere();
    const std::vector<SphereBase*>& GetGameSphere() const { return gameSphereList; }
    // The top-sphere sequence holds the board still, from the claim of its pair to its end.
    bool IsBoardHeld() const;
    // Whether the sphere is on the board list, by address alone: safe for a sphere already
    // put away or destroyed.
    bool OnBoard(const SphereBase* sphere) const;

    // Board save and restore. No board is saved before the restore has placed the stored one:
    // a pause or a quit during start-up would write the empty tray over it.
    void OnAppPause(bool isPuse);
    void OnAppQuit();
    void RecoveryScene();
    bool restored() const { return restored_; }

private:
    void RefuseDrop();
    void SaveBoard();

    bool firstDraw_ = true;
    bool restored_ = false;
    std::vector<engine::Subscription> subscriptions_;
};
