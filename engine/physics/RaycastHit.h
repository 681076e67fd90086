#pragma once

#include "engine/core/MathTypes.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// The first thing a ray met.
struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0};
    Vector3 normal{0};  // surface normal at the point, facing the ray's origin side
    float distance = 0;

    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

}  // namespace engine
