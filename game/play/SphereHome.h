#pragma once

#include "engine/core/MathTypes.h"

class SphereBase;
class SphereItem;

// What a sphere tells the owner of its life on the tray, the Board. The spheres know the board
// only as this, so that they sit below what places, claims and puts them away.
class SphereHome {
public:
    // The current runtime's board.
    static SphereHome& Current();

    // A dropped sphere's first touch of the floor or of another sphere.
    virtual void Landed() = 0;
    // The waiting sphere refused over a sphere of another number.
    virtual void Blocked(SphereBase* waiting) = 0;
    // `top` claims the pair on touching its equal `bom` at `contact`.
    virtual void Claim(SphereItem* top, SphereItem* bom, const engine::Vector3& contact) = 0;
    // The sphere is put away: off the board and back into its pool.
    virtual void PutAway(SphereBase* sphere) = 0;

protected:
    ~SphereHome() = default;
};
