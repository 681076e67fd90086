/*
 * Plays the fusion of a pair into the top sphere: the pair spins up to MaxSpeed, is drawn together
 * and put away, and the product is shown, flown off, counted and reported to the hint queue. Each
 * stage is started by the one before, through the frame update or the end of a tween. running_
 * holds from StarFuse to the end and counted_ guards the score, so CountNow can count early and
 * StopFuse can break off at any stage.
 */
#include "game/play/MaxFusePos.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/run/Driver.h"
#include "engine/run/Runtime.h"
#include "engine/tween/Tween.h"
#include "game/play/Board.h"
#include "game/play/CameraShake.h"
#include "game/play/EventManager.h"
#include "game/play/MBVibrations.h"
#include "game/play/ObjectPool.h"
#include "game/play/PlayManager.h"
#include "game/play/SphereItem.h"
#include "game/player/PlayerManager.h"

ENGINE_REGISTER_COMPONENT(MaxFusePos)

void MaxFusePos::Init() {
    // Connected once and kept; IsRot decides whether a frame does anything.
    if (engine::Driver* driver = engine::Driver::Find())
        update_ = driver->FrameUpdate().Connect([this] { OnUpdate(); });
    // The board it was counting for is gone: the new game must not get its top sphere.
    restart_ = PlayManager::Instance().OnRestGame.Connect([this] { StopFuse(); });
}

void MaxFusePos::StarFuse(SphereItem* topSphere, SphereItem* bomSphere) {
    top = topSphere;
    bom = bomSphere;
    running_ = true;
    counted_ = false;
    isFuse = false;
    rotspeed = rotSpeedInit;
    IsRot = true;
    engine::Tween::Move(transform(), kShowPos, kComeSeconds).SetEase(engine::Ease::Linear);
}

void MaxFusePos::OnUpdate() {
    if (!IsRot)
        return;
    const float dt = engine::Runtime::Current().time().deltaTime;
    rotspeed += dt * rotspeedAdd;
    if (rotspeed >= MaxSpeed) {
        rotspeed = MaxSpeed;
        Fuse();
    }
    transform()->Rotate({0, dt * rotspeed, 0});
}

void MaxFusePos::Fuse() {
    // OnUpdate comes here on each frame at full speed until the merge ends, and only the first
    // call may start the tweens.
    if (isFuse)
        return;
    isFuse = true;
    engine::Tween::LocalMoveX(top->transform(), 0, kMergeSeconds).SetEase(engine::Ease::Linear);
    // Both moves take the same time, so the end of this one stands for both.
    engine::Tween::LocalMoveX(bom->transform(), 0, kMergeSeconds)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this] {
            IsRot = false;
            // Straightened before FuseBack puts the product under this transform, which would
            // otherwise appear turned.
            transform()->SetLocalRotation({1, 0, 0, 0});
            top->SphereDestroy();
            bom->SphereDestroy();
            // Cleared so that a later CountNow or StopFuse does not touch spheres that have
            // already been put away.
            top = bom = nullptr;
            FuseBack();
        });
}

void MaxFusePos::FuseBack() {
    sphereMax = static_cast<SphereItem*>(ObjectPool::Instance().GetSphere(kTopNumber));
    if (!sphereMax) {
        // Without the top sphere's resource the sequence still ends, so play goes on.
        Counted();
        return;
    }
    engine::Transform* shown = sphereMax->transform();
    shown->SetParent(transform(), false);
    shown->SetLocalPosition({0, 0, 0});
    sphereMax->SphereScaleAni();
    ObjectPool::Instance().GetBromEffect(transform()->localPosition());
    CameraShake::Instance().StartShake();
    MBVibrations::Instance().PlayAHAP(kHapticPattern);

    const float z = transform()->position().z;
    // Without a counter to fly to, the sphere shrinks away where it is shown.
    const engine::Vector3 target = counterAt ? counterAt(z) : shown->position();
    engine::Tween::Move(shown, target, kFlySeconds)
        .SetDelay(kShowSeconds)
        .SetEase(engine::Ease::InCirc);
    // Shrinks in step with the flight, with the same delay and length, so its end also marks the
    // end of the flight.
    engine::Tween::Scale(shown, kFlyScale, kFlySeconds)
        .SetDelay(kShowSeconds)
        .SetEase(engine::Ease::InCirc)
        .OnComplete([this] { Counted(); });
}

// The top sphere counts only now, after its flight, although play was paused all along.
void MaxFusePos::Counted() {
    PlayManager& play = PlayManager::Instance();
    // CountNow may have counted this fusion already; the rest of the ending still has to run.
    if (!counted_)
        Count();
    running_ = false;
    counted_ = false;
    play.RecoverAllSpherePhysics();
    if (sphereMax) {
        // Tweens end before the sphere goes back, so none keeps moving it in the pool.
        engine::Tween::KillAll(sphereMax->transform());
        ObjectPool::Instance().DestorySphere(sphereMax);
        sphereMax = nullptr;
    }
    play.ShowGetPanel(kTopNumber);
    // Comes last, because it may start the next queued action or resume play at once.
    EventManager::Instance().CallHintQueueBack();
}

void MaxFusePos::Count() {
    PlayerManager& player = PlayerManager::Instance();
    counted_ = true;
    player.AddFuseNum(1);
    PlayManager::Instance().OnMaxSphereFuse(kTopNumber);
    player.AddCurrentScore(kTopNumber);
    player.AddMaxSphereNum(1);
}

// Counts the running fusion ahead of its animation, which carries on. The pair also leaves the
// board's list, with Contains asked first because removing an absent sphere is logged. After the
// merge both pointers are null and only the count is left to do.
void MaxFusePos::CountNow() {
    if (!running_ || counted_)
        return;
    Count();
    Board& board = Board::Instance();
    for (SphereItem* s : {top, bom})
        if (s && board.Contains(s))
            board.Remove(s);
}

void MaxFusePos::StopFuse() {
    if (!running_)
        return;
    // Lowered before anything else, so a second call returns at the check above and cannot report
    // twice. Nothing is counted here, and what CountNow has already counted stays.
    running_ = false;
    counted_ = false;
    IsRot = false;
    isFuse = false;
    engine::Tween::KillAll(transform());
    transform()->SetLocalRotation({1, 0, 0, 0});
    // Put away twice is nothing: the restart has usually put the pair away already.
    for (SphereItem* s : {top, bom})
        if (s)
            s->SphereDestroy();
    top = bom = nullptr;
    if (sphereMax) {
        engine::Tween::KillAll(sphereMax->transform());
        ObjectPool::Instance().DestorySphere(sphereMax);
        sphereMax = nullptr;
    }
    // The interrupted sequence still owes its one report; without it the queue would stay busy and
    // play paused.
    EventManager::Instance().CallHintQueueBack();
}
