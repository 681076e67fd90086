/*
 * Keeps the list of spheres in play and moves them between pool and tray. A sphere joins through
 * Drop, Restore or as the product of ReplacePair, and PutAway takes it off and hands it back to
 * its pool. A fusion begins in Claim, which marks and freezes the pair, then reaches listeners as
 * OnFuse or OnFuseTop. Hold and Release close and open physics for the whole list.
 */
#include "game/play/Board.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/run/Single.h"
#include "engine/tween/Tween.h"
#include "game/play/ObjectPool.h"
#include "game/play/SphereItem.h"

Board& Board::Instance() {
    return engine::Single<Board>::Get();
}

SphereHome& SphereHome::Current() {
    return Board::Instance();
}

Board::Board() {
    // Up to kRoom spheres can be added without the list reallocating.
    spheres_.reserve(kRoom);
}

void Board::Init(engine::Transform* group) {
    group_ = group;
}

bool Board::Contains(const SphereBase* sphere) const {
    return sphere && std::find(spheres_.begin(), spheres_.end(), sphere) != spheres_.end();
}

void Board::Add(SphereBase* sphere) {
    if (Contains(sphere)) {
        engine::Log::Error("已经有这个球了");
        return;
    }
    spheres_.push_back(sphere);
}

void Board::Remove(SphereBase* sphere) {
    auto it = std::find(spheres_.begin(), spheres_.end(), sphere);
    if (it == spheres_.end()) {
        // The waiting sphere, never on the list, comes here harmlessly when it is put away.
        engine::Log::Error("没有这个球");
        return;
    }
    spheres_.erase(it);
}

void Board::Drop(SphereBase* waiting) {
    waiting->transform()->SetParent(group_, true);
    Add(waiting);
}

void Board::ReplacePair(SphereItem* top, SphereItem* bom, int number, const engine::Vector3& at) {
    // With no product from the pool, the pair is still put away and nothing replaces it.
    SphereBase* product = ObjectPool::Instance().GetSphere(number);
    if (product) {
        product->transform()->SetParent(group_, true);
        product->Init(at);
        Add(product);
    }
    PutAway(top);
    PutAway(bom);
    // The product goes down only once both old spheres have left the board.
    if (product)
        product->Down();
}

SphereBase* Board::Restore(int number, const engine::Vector3& saved) {
    SphereBase* sphere = ObjectPool::Instance().GetSphere(number);
    if (!sphere)
        return nullptr;
    sphere->transform()->SetParent(group_, true);
    sphere->RecoveryInit(sphere->InsideTray(saved));
    Add(sphere);
    sphere->Down();
    return sphere;
}

void Board::Landed() {
    OnLanded.Raise();
}

void Board::Blocked(SphereBase* waiting) {
    OnBlocked.Raise(waiting);
}

void Board::Claim(SphereItem* top, SphereItem* bom, const engine::Vector3& contact) {
    top->isAttack = true;
    top->isFuse = true;
    bom->isFuse = true;
    top->ClosePhysics();
    bom->ClosePhysics();
    // Two 2048s skip the move and report at once; a lower pair, say two 1024s, first moves the top
    // sphere to the contact point and raises OnFuse when it arrives.
    if (top->sphereName == 2048) {
        OnFuseTop.Raise(top, bom);
        return;
    }
    top->collisionPos = contact;
    top->CollisionMove(contact, [top, bom] { Board::Instance().OnFuse.Raise(top, bom); });
}

bool Board::Claimed(const SphereItem* sphere) const {
    // Membership is tested first, so a sphere put away in mid-fusion, or a null one, counts as
    // unclaimed.
    return Contains(sphere) && sphere->isFuse;
}

void Board::Unclaim(SphereItem* sphere, bool free) {
    if (!Contains(sphere))
        return;
    sphere->isAttack = false;
    sphere->isFuse = false;
    // Without free, the marks go but the physics that Claim closed stays closed.
    if (free)
        sphere->OpenPhysics();
}

void Board::PutAway(SphereBase* sphere) {
    // Putting away twice (a restart or a prop meeting a fusion in flight) must not queue the
    // sphere in its pool twice.
    if (!sphere->placed())
        return;
    sphere->UnsubscribeUpdate();
    Remove(sphere);
    // Off the board first: a fusion move cut short here then finds its pair gone.
    engine::Tween::KillAll(sphere->transform());
    ObjectPool::Instance().DestorySphere(sphere);
    sphere->SphereRest();
}

void Board::PutAwayAll() {
    for (std::size_t i = spheres_.size(); i-- > 0;) {
        // One call may take more than one sphere off the list. With five, if the call at index 4
        // removes two, three remain, so index 3 is skipped and the loop goes on at 2.
        if (i < spheres_.size())
            spheres_[i]->SphereDestroy();
    }
}

void Board::Hold() {
    for (std::size_t i = spheres_.size(); i-- > 0;)
        spheres_[i]->ClosePhysics();
    held_ = true;
}

void Board::Release() {
    // Cleared before the loop, as Hold sets it after its own, so held_ is already false while each
    // sphere's physics opens.
    held_ = false;
    for (std::size_t i = spheres_.size(); i-- > 0;)
        spheres_[i]->OpenPhysics();
}
