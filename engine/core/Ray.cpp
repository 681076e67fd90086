/*
 * Scales a ray's direction to unit length, so it must not be zero.
 */
#include "engine/core/Ray.h"

#include "engine/core/Math.h"

namespace engine {

Ray::Ray(const Vector3& o, const Vector3& d) : origin(o), direction(glm::normalize(d)) {}

}  // namespace engine
