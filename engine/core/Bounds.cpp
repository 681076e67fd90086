/*
 * Grows, tests and transforms axis-aligned boxes: growing goes through the min and max corners,
 * while overlap and transforming work on centre and half size directly.
 */
#include "engine/core/Bounds.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

void Bounds::Encapsulate(const Vector3& p) {
    SetMinMax(glm::min(min(), p), glm::max(max(), p));
}

void Bounds::Encapsulate(const Bounds& b) {
    SetMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
}

bool Bounds::Intersects(const Bounds& b) const {
    const Vector3 d = glm::abs(center - b.center);
    const Vector3 r = extents + b.extents;
    return d.x <= r.x && d.y <= r.y && d.z <= r.z;
}

Bounds Bounds::Transformed(const Matrix4& m) const {
    Bounds out;
    out.center = Vector3(m * Vector4(center, 1));
    const glm::mat3 a(m);
    // Absolute values add up each local axis's reach: a quarter turn about z takes extents (1, 2,
    // 3) to (2, 1, 3).
    for (int i = 0; i < 3; ++i)
        out.extents[i] = std::abs(a[0][i]) * extents.x + std::abs(a[1][i]) * extents.y +
                         std::abs(a[2][i]) * extents.z;
    return out;
}

}  // namespace engine
