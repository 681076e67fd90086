#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "game/play/SphereHome.h"

namespace engine {
class Transform;
}
class SphereBase;
class SphereItem;

// The spheres on the tray and each one's life there: placed (a drop, a fusion's product, a saved
// sphere put back), claimed by a fusion together with its partner, put away into its pool. The
// spheres tell the board what happens to them; the play controller hears of a landing and of a
// claimed pair through the events below and does the rest (the next sphere, the score, the
// product), so a fusion runs one way from the contact to the score.
class Board final : public SphereHome {
public:
    static Board& Instance();
    // Room for every sphere the pools hold, so the list never grows in play.
    static constexpr std::size_t kRoom = 256;

    Board();
    // Placed spheres go under `group` ("SphereGroup").
    void Init(engine::Transform* group);

    // In the order they were added; the waiting sphere is never on it.
    const std::vector<SphereBase*>& spheres() const { return spheres_; }
    // By address alone: safe for a sphere already put away or destroyed.
    bool Contains(const SphereBase* sphere) const;
    // A second add, or the removal of a sphere not on the list, is logged and changes nothing.
    void Add(SphereBase* sphere);
    void Remove(SphereBase* sphere);

    // The waiting sphere let go: under the group and on the list; the caller frees it.
    void Drop(SphereBase* waiting);
    // A fused pair gives way to its product of `number` at `at`, spinning and popping in: the
    // product joins the list, the pair is put away, top first, and then the product is freed.
    // Without a sphere of that number in the pools the pair is put away all the same.
    void ReplacePair(SphereItem* top, SphereItem* bom, int number, const engine::Vector3& at);
    // A saved sphere put back where it was, kept inside the tray on the play plane, without
    // animation, and free. Null when the pools have no sphere of that number.
    SphereBase* Restore(int number, const engine::Vector3& saved);

    void Landed() override;
    // The play controller judges at once whether the round is lost.
    void Blocked(SphereBase* waiting) override;
    // Both are marked and frozen. A pair of 2048 goes on at once to the top sphere; any other
    // pair after the upper sphere's short move to the contact point.
    void Claim(SphereItem* top, SphereItem* bom, const engine::Vector3& contact) override;
    // Whether the sphere is still on the board as one of a claimed pair.
    bool Claimed(const SphereItem* sphere) const;
    // A claim that cannot end in its fusion: the sphere, if still on the board, is no longer
    // claimed, and freed when `free`.
    void Unclaim(SphereItem* sphere, bool free);

    // Off the list (logged when it was not on it), back into its pool, physics off. Once per
    // placing: putting away again does nothing.
    void PutAway(SphereBase* sphere) override;
    // Every sphere, newest first.
    void PutAwayAll();
    // Freezes every sphere, newest first, and holds the board still until it is released.
    void Hold();
    // Frees every sphere, newest first, and ends a hold.
    void Release();
    bool held() const { return held_; }
    // Ends a hold without touching the spheres (a restart has put them all away).
    void ForgetHold() { held_ = false; }

    // A dropped sphere's first landing.
    engine::Event<> OnLanded;
    // The waiting sphere refused over a sphere of another number.
    engine::Event<SphereBase*> OnBlocked;
    // A claimed pair after its short move, for its fusion.
    engine::Event<SphereItem*, SphereItem*> OnFuse;
    // A claimed pair of 2048, for the top sphere.
    engine::Event<SphereItem*, SphereItem*> OnFuseTop;

private:
    std::vector<SphereBase*> spheres_;
    engine::Transform* group_ = nullptr;
    bool held_ = false;
};
