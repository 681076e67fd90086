#pragma once

#include <array>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/core/MathTypes.h"
#include "engine/physics/PhysicsHandle.h"

namespace engine {

template <class T>
class FieldList;
template <class E>
struct EnumNames;
class PhysicsWorld;

enum class CollisionDetectionMode {
    Discrete,
    Continuous,
    ContinuousDynamic,
    ContinuousSpeculative
};

// Axes a body may not move along or turn about; combine with |.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = ((1 << 1) | (1 << 2) | (1 << 3)) | ((1 << 4) | (1 << 5) | (1 << 6)),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints bits) {
    return (static_cast<int>(set) & static_cast<int>(bits)) != 0;
}

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

template <>
struct EnumNames<CollisionDetectionMode> {
    static constexpr std::array<std::pair<CollisionDetectionMode, const char*>, 4> kNames{{
        {CollisionDetectionMode::Discrete, "Discrete"},
        {CollisionDetectionMode::Continuous, "Continuous"},
        {CollisionDetectionMode::ContinuousDynamic, "ContinuousDynamic"},
        {CollisionDetectionMode::ContinuousSpeculative, "ContinuousSpeculative"},
    }};
};

template <>
struct EnumNames<RigidbodyConstraints> {
    static constexpr std::array<std::pair<RigidbodyConstraints, const char*>, 10> kNames{{
        {RigidbodyConstraints::None, "None"},
        {RigidbodyConstraints::FreezePositionX, "FreezePositionX"},
        {RigidbodyConstraints::FreezePositionY, "FreezePositionY"},
        {RigidbodyConstraints::FreezePositionZ, "FreezePositionZ"},
        {RigidbodyConstraints::FreezeRotationX, "FreezeRotationX"},
        {RigidbodyConstraints::FreezeRotationY, "FreezeRotationY"},
        {RigidbodyConstraints::FreezeRotationZ, "FreezeRotationZ"},
        {RigidbodyConstraints::FreezePosition, "FreezePosition"},
        {RigidbodyConstraints::FreezeRotation, "FreezeRotation"},
        {RigidbodyConstraints::FreezeAll, "FreezeAll"},
    }};
};

// A simulated body. Colliders on its object and on its descendants (unless a nearer body claims
// them) move with it. A dynamic body falls, collides and writes its transform after every step;
// a kinematic body follows its transform and pushes dynamic ones. Setting the transform of a
// dynamic body from game code moves the body there and keeps its velocity.
//
// Prefab fields: mass, drag, angularDrag, useGravity, isKinematic, collisionDetectionMode (by
// name), constraints (a name or a list of names).
class Rigidbody : public ComponentOf<Rigidbody> {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    static void Describe(FieldList<Rigidbody>& f);

    float mass() const { return mass_; }
    void SetMass(float mass);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    // Switching to kinematic stops the body where it is; switching back starts it from rest.
    void SetKinematic(bool on);
    CollisionDetectionMode collisionDetectionMode() const { return collisionDetectionMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);

    // World units per second. Frozen axes read and stay 0.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    // Radians per second about the world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    // Where the physics world keeps this body.
    PhysicsHandle physicsHandle() const { return handle_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SettingsChanged(bool membership);
    // The world this body's record lives in, while both do.
    PhysicsWorld* world() const;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Discrete;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

    PhysicsWorld* world_ = nullptr;
    Lifetime::Watch worldLife_;
    PhysicsHandle handle_;
};

}  // namespace engine
