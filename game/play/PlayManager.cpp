/*
 * Drives a round from the first sphere to loss, revive or restart. Each frame turns touches into
 * aiming or a drop; the Board then reports landings, blocked spheres and fusions through its
 * events, and the handlers here bring the next sphere, test for loss or score the pair. Panels and
 * the top-sphere sequence wait their turn in the EventManager's hint queue. isGame says whether
 * input counts, and isDie keeps it off until a revive or restart. Init must come before GameStart,
 * which restores the stored board and so allows saving.
 */
#include "game/play/PlayManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/run/Driver.h"
#include "engine/run/Runtime.h"
#include "engine/run/Single.h"
#include "engine/ui/CanvasSpace.h"
#include "game/play/AudioManager.h"
#include "game/play/Board.h"
#include "game/play/BombClearing.h"
#include "game/play/EventManager.h"
#include "game/play/GroundManager.h"
#include "game/play/ObjectPool.h"
#include "game/play/SphereItem.h"
#include "game/play/TopSphereHolder.h"
#include "game/player/PlayerManager.h"
#include "game/player/TableManager.h"
#include "game/tables/BLTools.h"
#include "game/tables/GetAwardModel.h"
#include "game/tables/ModelManager.h"

using engine::TouchPhase;

// Binds a reference to the Board's own list, so that it follows every change there without
// copying.
PlayManager::PlayManager() : gameSphereList(Board::Instance().spheres()) {}

PlayManager& PlayManager::Instance() {
    return engine::Single<PlayManager>::Get();
}

void PlayManager::Init(engine::Driver* gameMgr) {
    isOnUI = false;
    gameManager = gameMgr;
    // Room made ahead for the overlap results of DieJudge, so that the vector need not grow in the
    // middle of play.
    collidersTmp.reserve(SphereItem::kOverlapRoom);
    subscriptions_.push_back(gameManager->FrameUpdate().Connect([this] { OnUpdate(); }));
    _sphereGroup = engine::GameObject::Create("SphereGroup");
    Board& board = Board::Instance();
    board.Init(_sphereGroup->transform());
    subscriptions_.push_back(board.OnLanded.Connect([this] { SphereBron(); }));
    // A blocked sphere alone does not end the round: DieJudge must find every drop place for its
    // number taken.
    subscriptions_.push_back(board.OnBlocked.Connect([this](SphereBase* waiting) {
        if (DieJudge(waiting))
            GameDie();
    }));
    subscriptions_.push_back(
        board.OnFuse.Connect([this](SphereItem* top, SphereItem* bom) { FuseSphere(top, bom); }));
    subscriptions_.push_back(board.OnFuseTop.Connect(
        [this](SphereItem* top, SphereItem* bom) { FuseMaxSphere(top, bom); }));
    EventManager& hints = EventManager::Instance();
    subscriptions_.push_back(hints.OnPausePlay.Connect([this] { SetGamePuse(); }));
    subscriptions_.push_back(hints.OnResumePlay.Connect([this] { SetGamePlay(); }));
    subscriptions_.push_back(
        PlayerManager::Instance().FuseSphereNumEvent.Connect([this](int num) { IsUpgrade(num); }));
    subscriptions_.push_back(
        gameManager->ApplicationPause().Connect([this](bool paused) { OnAppPause(paused); }));
    subscriptions_.push_back(gameManager->ApplicationQuit().Connect([this] { OnAppQuit(); }));
}

// The stored spheres are placed before the event, so listeners meet the restored board, and the
// first sphere is drawn after it, so they can already follow OnNextSphere.
void PlayManager::GameStart() {
    RecoveryScene();
    OnGameStart.Raise();
    SphereBron();
}

void PlayManager::GetBronIndex() {
    engine::Random& random = engine::Runtime::Current().random();
    // The first draw needs both values; after that the announced sphere moves up and only its
    // successor is drawn. With nextBronIndex 3 the player has been shown a 16, and the following
    // call makes that 16 the current sphere.
    if (firstDraw_) {
        nextBronIndex = random.Range(0, 4);
        currentBronIndex = random.Range(0, 4);
        firstDraw_ = false;
    } else {
        currentBronIndex = nextBronIndex;
        nextBronIndex = random.Range(0, 4);
    }
    OnNextSphere.Raise(sphereIndex[static_cast<std::size_t>(nextBronIndex)]);
}

void PlayManager::SphereBron() {
    // At most one sphere waits at the top. A call while one is there must not draw, or the
    // announced sphere would be skipped.
    if (sphereTmp || !isBronSphere)
        return;
    GetBronIndex();
    sphereTmp =
        ObjectPool::Instance().GetSphere(sphereIndex[static_cast<std::size_t>(currentBronIndex)]);
    if (sphereTmp)
        sphereTmp->Init();
}

// The order matters. A touch that begins on the interface is flagged before MoveSphere can use it,
// and the flag is cleared only after MoveSphere, so that the release of that same touch drops
// nothing.
void PlayManager::OnUpdate() {
    OnClickScreen();
    MoveSphere();
    ExitClickScreen();
}

void PlayManager::OnClickScreen() {
    const engine::Input& input = engine::Input::Instance();
    if (isOnUI || input.touchCount() != 1)
        return;
    const engine::Touch& touch = input.GetTouch(0);
    // Only the start of a touch is tested: a finger that began on the board may slide over a
    // button and still aim.
    if (touch.phase == TouchPhase::Began && engine::IsPointerOverInterface(touch.position)) {
        engine::Log::Info("点击在了UI上");
        isOnUI = true;
    }
}

void PlayManager::MoveSphere() {
    if (isOnUI || !isGame || !sphereTmp)
        return;
    const engine::Input& input = engine::Input::Instance();
    const int count = input.touchCount();
    if (count == 1 && input.GetTouch(0).phase == TouchPhase::Ended) {
        // A release drops the sphere only when GetIsDown allows it; otherwise the sphere stays in
        // hand and the refusal is shown.
        if (sphereTmp->GetIsDown()) {
            Board::Instance().Drop(sphereTmp);
            AudioManager::Instance()->PlayDown();
            sphereTmp->Down();
            // Cleared once the sphere is on its way, as SphereBron brings the next one only when
            // none is held. The return keeps the aiming code below from using the empty pointer.
            sphereTmp = nullptr;
            return;
        }
        // Unless that release lost the round, the player sees and hears why nothing fell.
        if (!isDie)
            RefuseDrop();
    }
    if (count == 0)
        return;
    OnMoveSphere.Raise();
    // The release test above may have lost the round.
    if (!sphereTmp || !isGame)
        return;
    // With several fingers down the last in the list steers: of two touches, index 1. Only its
    // sideways movement counts.
    const engine::Touch& last = input.GetTouch(count - 1);
    if (last.phase == TouchPhase::Moved) {
        sphereTmp->Move(engine::DragToWorld(last.deltaPosition.x));
    }
}

// Needs a sphere in hand; MoveSphere has checked that before it calls.
void PlayManager::RefuseDrop() {
    AudioManager::Instance()->PlayRefuse();
    GroundManager::Instance()->RefuseSubline();
    sphereTmp->ShakeRefused();
}

void PlayManager::ExitClickScreen() {
    if (!isOnUI)
        return;
    const engine::Input& input = engine::Input::Instance();
    const int count = input.touchCount();
    // With two fingers down the block stays, even if one of them lifts. It ends when the last
    // remaining touch is released or no touch is left.
    if (count == 0 || (count == 1 && input.GetTouch(0).phase == TouchPhase::Ended)) {
        engine::Log::Info("手指离开了屏幕");
        isOnUI = false;
    }
}

bool PlayManager::OnBoard(const SphereBase* sphere) const {
    return Board::Instance().Contains(sphere);
}

bool PlayManager::IsBoardHeld() const {
    return Board::Instance().held();
}

void PlayManager::FuseSphere(SphereItem* top, SphereItem* bom) {
    Board& board = Board::Instance();
    // A restart or a prop may have put one of the pair away during its short move: no product
    // then, and a partner still on the board is freed to play on.
    if (!board.Contains(top) || !board.Contains(bom)) {
        for (SphereItem* s : {top, bom})
            board.Unclaim(s, true);
        return;
    }
    // The numbers double by addition: two 8s give 16, which is the score gained, the number of the
    // new sphere and the key for the award panel.
    const int sum = top->sphereName + bom->sphereName;
    PlayerManager& player = PlayerManager::Instance();
    // Only the fusion count depends on live play. A pair that meets while the game is paused or
    // lost still scores and is still replaced.
    if (isGame)
        player.AddFuseNum(1);
    ShowGetPanel(sum);
    // Read while the lower sphere is still in place, because the burst and the new sphere both
    // appear there.
    const engine::Vector3 at = bom->transform()->position();
    AudioManager::Instance()->PlayFuse();
    ObjectPool::Instance().GetBromEffect(at);
    player.AddCurrentScore(sum);
    board.ReplacePair(top, bom, sum, at);
}

// Accepts only a pair adding up to 4096, that is 2048 + 2048. The board is held at once, although
// the sequence may have to wait behind other hints, so that nothing moves in the meantime.
void PlayManager::FuseMaxSphere(SphereItem* top, SphereItem* bom) {
    if (top->sphereName + bom->sphereName != 4096)
        return;
    CloseAllSpherePhysics();
    EventManager::Instance().AddHintQueue([this, top, bom] {
        // As for any fusion, the pair is checked again when its turn comes: a restart during the
        // wait has put both away, and the new game must not get their top sphere.
        Board& board = Board::Instance();
        if (board.Claimed(top) && board.Claimed(bom)) {
            // From here the holder's sequence is responsible for releasing the board and reporting
            // back to the queue.
            GroundManager::Instance()->Fuse4069(top, bom);
            return;
        }
        for (SphereItem* s : {top, bom})
            board.Unclaim(s, false);
        // No sequence runs on this path, so the hold taken above has to be undone here and the
        // queue told to go on; otherwise both would keep waiting.
        RecoverAllSpherePhysics();
        EventManager::Instance().CallHintQueueBack();
    });
}

void PlayManager::IsUpgrade(int num) {
    // Reaching the level's threshold exactly is enough. The panel goes through the queue, so it
    // does not cover a hint already showing.
    if (num >= TableManager::GetUpgradeExp(PlayerManager::Instance().GetLevel()))
        EventManager::Instance().AddHintQueue([this] { ShowLevelUpPanel.Raise(); });
}

void PlayManager::ShowGetPanel(int sphereid) {
    PlayerManager& player = PlayerManager::Instance();
    // For 1024 and 2048 a true flag means that the award is still to be shown. The first 1024
    // finds it true, clears it and goes on; the next one finds it false and stops here. Other
    // numbers have no flag and depend on the table alone.
    if ((sphereid == 1024 && !player.Get1024Get()) || (sphereid == 2048 && !player.Get2048Get()))
        return;
    if (sphereid == 1024)
        player.Set1024Get(false);
    if (sphereid == 2048)
        player.Set2048Get(false);
    // A number without a row in the award table shows no panel.
    if (Tables::ModelManager::Instance().getModel<Tables::GetAwardModel>("GetAward", sphereid))
        EventManager::Instance().AddHintQueue([this, sphereid] { OnGetPanelShow.Raise(sphereid); });
}

void PlayManager::OnShowGetEnd() {
    // Closing the panel resumes play only if the round was not lost while it was open.
    isGame = !isDie;
    OnCloseShowGet.Raise();
}

void PlayManager::OnMaxSphereFuse(int num) {
    OnMaxSphereFuseEvent.Raise(num);
}

// Tries each drop place for the sphere's number and reports a loss only if all are blocked.
// Without a row for the number there is no loss; a row with no places would count as one, as
// nothing free is found.
bool PlayManager::DieJudge(SphereBase* sphereItem) {
    const std::vector<engine::Vector3>* row =
        GroundManager::Instance()->GetDownPos(sphereItem->sphereName);
    if (!row)
        return false;
    const std::string& name = sphereItem->gameObject()->name;
    for (const engine::Vector3& pos : *row) {
        dieVt3 = pos;
        engine::Physics::OverlapSphere(pos, sphereItem->radiusx, collidersTmp);
        isDieTmp = false;
        for (engine::Collider* c : collidersTmp) {
            const engine::GameObject* go = c->gameObject();
            // Spheres of the same number do not block, since the waiting one could fuse with them.
            // For a waiting 8, a place touching only 8s is free, while a 16 or any collider not
            // tagged as a sphere blocks it. The names compared are the numbers ObjectPool wrote on
            // the spheres.
            if (!go->CompareTag("Sphere") || go->name != name) {
                isDieTmp = true;
                break;
            }
        }
        // One free place settles it, so the remaining ones need no overlap test.
        if (!isDieTmp)
            return false;
    }
    engine::Log::Error("你死了");
    return true;
}

// The flags are set before the event, so listeners can already tell a lost round from a given-up
// one.
void PlayManager::GameDie(bool byChoice) {
    isGiveUp = byChoice;
    isDie = true;
    isGame = false;
    OnPlayerDie.Raise();
}

void PlayManager::ReviveGame() {
    // The round stays lost until the bomb calls back. The callback clears isDie but leaves isGame
    // alone, which SetGamePlay and OnShowGetEnd work out from isDie.
    BombClearing::Current().UseBombProp([this] {
        isDie = false;
        GroundManager::Instance()->CloseSubline();
        OnReviveGame.Raise();
    });
}

// Clears the old round completely before the new one begins. The sphere in hand has to go before
// SphereBron, which does nothing while one is held, and firstDraw_ makes that call draw both the
// current and the next sphere afresh.
void PlayManager::RestGame() {
    BombClearing::Current().StopBomb();
    RemoveAllGameSphere();
    Board::Instance().ForgetHold();
    firstDraw_ = true;
    DestroyCurrentSphere();
    PlayerManager& player = PlayerManager::Instance();
    player.SetCurrentScore(0);
    player.SetFuseNum(0);
    GroundManager::Instance()->CloseSubline();
    OnRestGame.Raise();
    // Set after OnRestGame, so its listeners still see the old round's flags, and whatever they
    // did to isGame is settled here.
    isDie = false;
    isGame = true;
    isBronSphere = true;
    SphereBron();
}

void PlayManager::AddGameSphere(SphereBase* sphereItem) {
    Board::Instance().Add(sphereItem);
}

void PlayManager::RemoveGameSphere(SphereItem* sphereItem) {
    Board::Instance().Remove(sphereItem);
}

void PlayManager::RemoveAllGameSphere() {
    Board::Instance().PutAwayAll();
}

// Starts the hold for a top-sphere pair. It has to end through RecoverAllSpherePhysics, or through
// ForgetHold when the game restarts.
void PlayManager::CloseAllSpherePhysics() {
    Board::Instance().Hold();
}

void PlayManager::RecoverAllSpherePhysics() {
    Board::Instance().Release();
}

void PlayManager::SetGamePuse() {
    // Stops aiming and dropping and the counting of fusions; spheres already falling are not
    // touched here.
    isGame = false;
}

void PlayManager::SetGamePlay() {
    // The queue may run dry after the round was lost, and that must not bring input back.
    isGame = !isDie;
}

void PlayManager::DestroyCurrentSphere() {
    if (!sphereTmp)
        return;
    sphereTmp->SphereDestroy();
    sphereTmp = nullptr;
}

void PlayManager::OnAppPause(bool isPuse) {
    // Called for both directions; only going into the background saves.
    if (!isPuse)
        return;
    engine::Log::Error("游戏暂停,保存场景");
    SaveBoard();
}

void PlayManager::OnAppQuit() {
    SaveBoard();
}

void PlayManager::SaveBoard() {
    // Until RecoveryScene has run, the list does not hold the stored spheres, and saving it would
    // lose them.
    if (!restored_) {
        engine::Log::Warning("the stored board is not placed yet: it stays as it is");
        return;
    }
    // A top sphere in the making is saved as made: its pair is not on the board any more, and
    // its flight may never end if the game is not resumed.
    if (TopSphereHolder* holder = GroundManager::Instance()->maxFuse)
        holder->CountNow();
    PlayerManager::Instance().SaveGameScene(gameSphereList);
}

void PlayManager::RecoveryScene() {
    PlayerManager& player = PlayerManager::Instance();
    // Points at the player's own list rather than a copy.
    sceneDic = &player.GetGameScene();
    engine::Log::Info("开始恢复场景,场景中一共有", sceneDic->size(), "个球");
    // Every entry is placed, however many of a number (the pools make more on demand), inside
    // the tray on the play plane (a board saved during the top-sphere sequence has two spheres
    // in the holder, in front of the tray). One that cannot be placed is kept for the next save.
    for (const SceneSphereData& entry : *sceneDic) {
        if (!Board::Instance().Restore(entry.name, BLTools::ToVec3(entry.pos, ','))) {
            engine::Log::Error("restore: a sphere ", entry.name,
                               " cannot be placed; it stays in the saved board");
            player.KeepUnplaced(entry);
        }
    }
    // Set even when some entries could not be placed: they were handed to KeepUnplaced, so the
    // next save does not lose them.
    restored_ = true;
}
