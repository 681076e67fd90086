/*
 * Loads and edits a sphere's radius and centre; the setters call ShapeChanged after storing, while
 * loading writes the members directly.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void SphereCollider::Describe(FieldList<SphereCollider>& f) {
    f.Custom("radius", [](SphereCollider& c, const FieldValue& j, const FieldContext&) {
        float r = 0;
        // Testing !(r >= 0) also catches NaN, and the finite test catches infinity. Zero is
        // accepted, as UpdateDims raises the scaled radius to its minimum.
        if (!field::Read(j, r) || !(r >= 0) || !std::isfinite(r))
            return false;
        c.radius_ = r;
        return true;
    });
    f("center", &SphereCollider::center_);
    DescribeCommon(f);
}

void SphereCollider::SetRadius(float radius) {
    // Same limits as in loading, but a bad value keeps the old radius and logs a warning.
    if (!(radius >= 0) || !std::isfinite(radius)) {
        Log::Warning("SphereCollider on '" + (gameObject() ? gameObject()->name : std::string()) +
                     "': radius " + std::to_string(radius) +
                     " is not a non-negative number, ignored");
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

void SphereCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

ENGINE_REGISTER_COMPONENT(SphereCollider)

}  // namespace engine
