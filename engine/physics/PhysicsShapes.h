#pragma once

// Bullet shapes kept to their colliders' sizes, and where a body's colliders sit on it.

#include <btBulletDynamicsCommon.h>

#include "engine/core/Transform.h"

namespace engine {

struct PhysicsBodyRecord;
struct PhysicsColliderRecord;

// Brings the Bullet shape to the collider's scaled size, making it on first use; true when
// something changed.
bool UpdateDims(PhysicsColliderRecord& r);
// Radius of a sphere that fits inside the body's shape, for the continuous sweep.
float InnerRadius(const PhysicsBodyRecord& b);
btTransform PoseOf(const Transform& t);
// A collider's place relative to its body's origin.
btTransform ChildPose(const PhysicsBodyRecord& b, const PhysicsColliderRecord& r);
// A body's collider alone on its object at its centre: the body takes its shape as it is,
// without a compound around it.
bool SingleShape(const PhysicsBodyRecord& b);

}  // namespace engine
