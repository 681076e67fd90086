#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Screen.h"
#include "game/main/GameManager.h"
#include "game/play/GroundManager.h"
#include "game/play/ObjectPool.h"
#include "game/play/PlayManager.h"
#include "game/play/SphereItem.h"
#include "game/ui/GameTools.h"
#include "tests/support/EngineTest.h"

namespace playtest {

// The real game started headless on a fresh data folder: the driver's start-up order, real
// prefabs and Bullet, the first frame played so the first sphere waits at the top.
class PlayTest : public testsupport::EngineTest {
protected:
    PlayTest() {
        GameManager::Init();
        StepFrames(1);
    }

    PlayManager& play() { return PlayManager::Instance(); }
    GroundManager& ground() { return *GroundManager::Instance(); }

    // A sphere put on the board at a point, free under physics, as the board restore does.
    SphereItem* Place(int number, const engine::Vector3& at) {
        auto* s = static_cast<SphereItem*>(ObjectPool::Instance().GetSphere(number));
        s->transform()->SetParent(play()._sphereGroup->transform(), true);
        s->RecoveryInit(at);
        play().AddGameSphere(s);
        s->Down();
        return s;
    }
    // Keeps a board sphere where it is, still in the way of others, as a pile reaching the top.
    static void Hold(SphereItem* s) {
        s->ClosePhysics();
        s->_collider->SetEnabled(true);
    }
    // Replaces the waiting sphere by one of this number.
    SphereItem* Wait(int number) {
        play().DestroyCurrentSphere();
        auto* s = static_cast<SphereItem*>(ObjectPool::Instance().GetSphere(number));
        play().sphereTmp = s;
        s->Init();
        return s;
    }
    SphereItem* waiting() { return static_cast<SphereItem*>(play().sphereTmp); }

    engine::Vector2 Middle() const {
        const engine::Vector2 size = engine::Screen::Instance().size();
        return {size.x / 2, size.y / 2};
    }
    void Press(int finger = 0) { engine::Input::Instance().PressFinger(finger, Middle()); }
    void Release(int finger = 0) { engine::Input::Instance().ReleaseFinger(finger); }
    // A press and a release on later frames: a drop, if the release test allows it.
    void Tap() {
        Press();
        StepFrames(1);
        Release();
        StepFrames(1);
    }
    int BoardCount(int number) {
        int n = 0;
        for (SphereBase* s : play().gameSphereList)
            n += s->sphereName == number;
        return n;
    }
};

}  // namespace playtest
