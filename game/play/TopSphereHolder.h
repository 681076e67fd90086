#pragma once

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

class SphereItem;

// The top-sphere holder as the play field and the board's save know it: joined to the frame
// loop with the field, handed two 2048 spheres, asked to count a top sphere in the making before
// a save. MaxFusePos is it; knowing it only as this keeps the field below all that its sequence
// reaches (the play controller, the hint queue, the interface).
class TopSphereHolder : public engine::Component {
public:
    virtual void Init() = 0;
    virtual void StarFuse(SphereItem* top, SphereItem* bom) = 0;
    virtual void CountNow() = 0;

    // The holder on a tray: on its "4096Pos", or none.
    static TopSphereHolder* On(const engine::Transform& tray);
};
