#pragma once

#include <vector>

#include "engine/core/Function.h"
#include "game/play/SphereBase.h"

namespace engine {
struct Collision;
}

// A sphere in play. The upper of two equal spheres that touch claims the pair on the board, which
// moves it to the contact point in 0.1 s and hands the pair on for its fusion; the claim flags
// keep the two callbacks of one contact, and third spheres touching during the move, from a
// second fusion. A sphere put away is taken off the board and back to its pool by the board.
class SphereItem : public engine::ComponentOf<SphereItem, SphereBase> {
public:
    static void Describe(engine::FieldList<SphereItem>& f);
    // More colliders than can touch one sphere at the top of the tray.
    static constexpr std::size_t kOverlapRoom = 32;

    bool isAttack = false;
    bool isFuse = false;
    bool isNewSphere = true;
    std::vector<engine::Collider*> collidersTmp;
    engine::Vector3 collisionPos{0};
    SphereItem* otherSphereItemTmp = nullptr;

    void Awake() override;
    void Init() override;
    void Init(const engine::Vector3& pos) override;
    void RecoveryInit(const engine::Vector3& pos) override;
    bool GetIsDown() override;
    void OnUpdate() override;
    void SphereDestroy() override;
    void SphereRest() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void CollisionMove(const engine::Vector3& pos, engine::Function<void()> back);
    void SphereRot();
    void SphereScaleAni();
    void NewSphereBrom(const engine::Collision& collision);
};
