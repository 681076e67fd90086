#include "game/props/NeedlePropItem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/run/Driver.h"
#include "engine/run/Runtime.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasSpace.h"
#include "game/play/Board.h"
#include "game/play/GroundManager.h"
#include "game/play/MBVibrations.h"
#include "game/play/ObjectPool.h"
#include "game/play/PlayManager.h"
#include "game/play/PropManager.h"
#include "game/play/SphereItem.h"
#include "game/player/PlayerManager.h"

using engine::TouchPhase;
using engine::Vector3;

ENGINE_REGISTER_COMPONENT(NeedlePropItem)

namespace {

constexpr int kNeedleId = static_cast<int>(PropManager::PropType::Needle);
// A sphere the needle may pop: on the board and not claimed by a fusion. A claimed pair (its
// 0.1 s move, or the two spheres of the top-sphere sequence) is already on its way out, and a
// sphere the pool holds again is no sphere of the board at all.
bool InPlay(const SphereItem* sphere) {
    // Looked up by address first, so a sphere the pools have let go of is never touched.
    return Board::Instance().Contains(sphere) && sphere->placed() && !sphere->isFuse;
}

}  // namespace

void NeedlePropItem::Awake() {
    engine::Driver* game = engine::Driver::Find();
    cam = game && game->GameView() ? game->GameView() : engine::Camera::main();
    if (!game)
        return;
    // The needle is made when the pools fill, before the play controller joins these lists, so
    // a use given back here is in the profile before the board save writes it.
    pause_ = game->ApplicationPause().Connect([this](bool paused) { OnAppPause(paused); });
    quit_ = game->ApplicationQuit().Connect([this] { OnAppQuit(); });
}

void NeedlePropItem::Init() {
    poke_.Kill();
    Select(nullptr);
    sphereItemTmp = nullptr;
    transform()->SetPosition(initPos);
    isOnUI = false;
    transform()->SetRotation(engine::QuaternionIdentity());
    isUse = false;
    GroundManager::Instance()->CloseSubline();
    // Assigning ends an earlier subscription, so a use joins each list exactly once.
    update_ = engine::Driver::Current().FrameUpdate().Connect([this] { OnUpdate(); });
    PlayManager& play = PlayManager::Instance();
    const auto putAway = [this] {
        if (isOut())
            DestroyNeedle();
    };
    restGame_ = play.OnRestGame.Connect(putAway);
    reviveGame_ = play.OnReviveGame.Connect(putAway);
}

void NeedlePropItem::OnUpdate() {
    // A fusion on the board may take the selected sphere while the needle points at it.
    if (sphereItemTmp1 && !(InPlay(sphereItemTmp1) && sphereItemTmp1->isHighlight))
        Select(nullptr);
    OnClickScreen();
    MoveNeedle();
    ExitClickScreen();
}

void NeedlePropItem::OnClickScreen() {
    const engine::Input& input = engine::Input::Instance();
    if (isOnUI || input.touchCount() != 1)
        return;
    const engine::Touch& touch = input.GetTouch(0);
    if (touch.phase == TouchPhase::Began && engine::IsPointerOverInterface(touch.position)) {
        engine::Log::Error("点击在了UI上");
        isOnUI = true;
    }
}

void NeedlePropItem::MoveNeedle() {
    const float dt = engine::Runtime::Current().time().deltaTime;
    if (!isUse)
        transform()->Rotate({0, dt * 180, 0});
    // The poke ends the use: a finger that lifts or drags during it neither pokes again nor
    // steers the needle off the sphere it is popping.
    if (isOnUI || isPoking())
        return;
    const engine::Input& input = engine::Input::Instance();
    const int count = input.touchCount();
    if (count == 1 && input.GetTouch(0).phase == TouchPhase::Ended) {
        UseNeedle();
        return;
    }
    if (count == 0)
        return;
    const engine::Touch& last = input.GetTouch(count - 1);
    if (last.phase != TouchPhase::Moved)
        return;
    // Steered as the waiting sphere is aimed, so the needle follows the finger alike.
    Move(engine::DragToWorld(last.deltaPosition.x), engine::DragToWorld(last.deltaPosition.y));
}

void NeedlePropItem::ExitClickScreen() {
    if (!isOnUI)
        return;
    const engine::Input& input = engine::Input::Instance();
    const int count = input.touchCount();
    if (count == 0 || (count == 1 && input.GetTouch(0).phase == TouchPhase::Ended)) {
        engine::Log::Error("手指离开了屏幕");
        isOnUI = false;
    }
}

void NeedlePropItem::Move(float x, float y) {
    isUse = true;
    engine::Transform* t = transform();
    t->Translate({x, y, 0});
    // Only the idle spin's turn about the vertical axis leaves z at 0: the first move of a use.
    if (t->rotation().z == 0)
        t->SetRotation(engine::QuaternionFromEuler(rotAngel));
    Vector3 p = t->position();
    if (p.x <= clampMinX)
        p.x = clampMinX;
    if (p.x >= clampMaxX)
        p.x = clampMaxX;
    if (p.y <= clampMinY)
        p.y = clampMinY;
    if (p.y >= clampMaxY)
        p.y = clampMaxY;
    t->SetPosition(p);
    SelectSphere();
}

void NeedlePropItem::SelectSphere() {
    if (!cam)
        return;
    const Vector3 from = cam->transform()->position();
    ray = engine::Ray(from, transform()->position() - from);
    if (!engine::Physics::Raycast(ray.origin, ray.direction, raycastHit)) {
        Select(nullptr);
        return;
    }
    sphereItemTmp = raycastHit.collider->gameObject()->GetComponent<SphereItem>();
    Select(InPlay(sphereItemTmp) ? sphereItemTmp : nullptr);
}

void NeedlePropItem::Select(SphereItem* candidate) {
    if (candidate == sphereItemTmp1)
        return;
    // Off the board it was put away, which ended its highlight, or is gone altogether.
    if (Board::Instance().Contains(sphereItemTmp1))
        sphereItemTmp1->HighlightingDisable();
    sphereItemTmp1 = candidate;
    if (sphereItemTmp1)
        sphereItemTmp1->HighlightingEnable();
}

void NeedlePropItem::UseNeedle() {
    if (!isUse || !sphereItemTmp1 || isPoking())
        return;
    engine::Transform* t = transform();
    poke_ = engine::Tween::Move(t, t->position() + Vector3(0.3f), 0.2f)
                .SetEase(engine::Ease::InOutCubic)
                .SetLoops(2, engine::LoopType::Yoyo)
                .OnComplete([this] { Pop(); });
}

void NeedlePropItem::Pop() {
    SphereItem* sphere = sphereItemTmp1;
    // The sphere left the board or was claimed during the poke: nothing is popped and the use
    // goes on, so the player can aim again.
    if (!InPlay(sphere)) {
        Select(nullptr);
        return;
    }
    engine::Log::Error("针道具销毁", sphere->sphereName);
    ObjectPool::Instance().GetBromEffect(sphere->transform()->position());
    Select(nullptr);
    sphere->SphereDestroy();
    sphereItemTmp = nullptr;
    MBVibrations::Instance().Vibrations();
    DestroyNeedle();
    PropManager::Instance().UseNeedlePropEnd();
}

void NeedlePropItem::DestroyNeedle() {
    update_.Reset();
    restGame_.Reset();
    reviveGame_.Reset();
    // A needle put away pops nothing, and no sphere goes on spinning after it.
    poke_.Kill();
    Select(nullptr);
    ObjectPool::Instance().DestroyNeedleProp(this);
}

void NeedlePropItem::OnAppPause(bool paused) {
    PlayerManager& player = PlayerManager::Instance();
    if (paused) {
        // The board save that follows writes the profile with it. A needle paid from the stock
        // is in the file's stock already, with the board it was taken out on.
        if (isOut() && !stockHeld_ && !player.PropHeld(kNeedleId)) {
            stockHeld_ = true;
            player.AddPropNum(kNeedleId, 1);
        }
        return;
    }
    // Back before it was closed: the needle out (or used meanwhile) is the one given back.
    if (stockHeld_) {
        stockHeld_ = false;
        player.UseProp(kNeedleId, 1);
    }
}

void NeedlePropItem::OnAppQuit() {
    if (isOut() && !stockHeld_ && !PlayerManager::Instance().PropHeld(kNeedleId)) {
        stockHeld_ = true;
        PlayerManager::Instance().AddPropNum(kNeedleId, 1);
    }
}
