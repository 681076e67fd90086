#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere around `center` (in the object's local space). Its world radius is `radius` times
// the largest absolute component of the transform's world scale.
// Prefab fields: radius, center, and those of every collider.
class SphereCollider : public ComponentOf<SphereCollider, Collider> {
public:
    static void Describe(FieldList<SphereCollider>& f);

    ColliderShape shape() const override { return ColliderShape::Sphere; }

    float radius() const { return radius_; }
    void SetRadius(float radius);
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);

private:
    float radius_ = 0.5f;
    Vector3 center_{0, 0, 0};
};

}  // namespace engine
