#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/core/MathTypes.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsHandle.h"

namespace engine {

template <class T>
class FieldList;
class PhysicsWorld;
class Rigidbody;

enum class ColliderShape { Sphere, Box };

// A solid shape that takes part in collisions and queries while it is enabled and its object is
// active. It belongs to the nearest Rigidbody on its object or above it; without one it is
// static. Sizes scale with the transform.
//
// Prefab fields of every collider: isTrigger, material {bounciness, friction}.
class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    virtual ColliderShape shape() const = 0;

    // A trigger collider is found by queries but neither blocks nor reports collisions.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool on);
    const PhysicMaterial& material() const { return material_; }
    void SetMaterial(const PhysicMaterial& material);

    // The body this collider moves with, or nullptr when it is static or not in the world.
    Rigidbody* attachedRigidbody() const;
    // Enabled, active and so in the physics world.
    bool inWorld() const;
    // Order in which colliders were created; queries and collision callbacks follow it.
    std::uint64_t creationIndex() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;

protected:
    template <class T>
    static void DescribeCommon(FieldList<T>& f);
    // Derived setters call this when the shape's own fields change.
    void ShapeChanged();

private:
    // The world this collider's record lives in, while both do.
    PhysicsWorld* world() const;

    bool isTrigger_ = false;
    PhysicMaterial material_{};

    PhysicsWorld* world_ = nullptr;
    Lifetime::Watch worldLife_;
    PhysicsHandle handle_;
};

}  // namespace engine
