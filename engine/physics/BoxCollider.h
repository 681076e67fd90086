#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` around `center` (in the object's local space), scaled per axis by the
// transform's world scale and turned with its rotation.
// Prefab fields: size, center, and those of every collider.
class BoxCollider : public ComponentOf<BoxCollider, Collider> {
public:
    static void Describe(FieldList<BoxCollider>& f);

    ColliderShape shape() const override { return ColliderShape::Box; }

    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& size);
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);

private:
    Vector3 size_{1, 1, 1};
    Vector3 center_{0, 0, 0};
};

}  // namespace engine
