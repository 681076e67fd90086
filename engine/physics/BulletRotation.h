#pragma once

// Rotations to and from Bullet's, apart from PhysicsRecords.h because they need glm's full
// quaternion; included by the parts of the physics world that move rotations across.

#include <LinearMath/btQuaternion.h>

#include "engine/core/Math.h"

namespace engine {

inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}

inline Quaternion ToQuat(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

}  // namespace engine
