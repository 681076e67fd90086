/*
 * Ties a collider component to its record in the physics world. Awake obtains a handle, and the
 * later lifecycle calls and setters pass it on to PhysicsWorld. They all go through world(), so
 * they do nothing while there is no record or the world is gone.
 */
#include "engine/physics/Collider.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/JsonField.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

// "material": {"bounciness": 0.1, "friction": 0.4}; missing members keep their values.
bool ReadMaterial(PhysicMaterial& out, const nlohmann::json& j) {
    if (!j.is_object())
        return false;
    // Works on a copy, so a bad member changes nothing: with friction -1, a valid bounciness
    // beside it is dropped too. Unknown keys are refused.
    PhysicMaterial m = out;
    for (auto& [key, value] : j.items()) {
        float* target = key == "bounciness" ? &m.bounciness
                        : key == "friction" ? &m.friction
                                            : nullptr;
        if (!target || !FieldCodec<float>::Read(value, *target))
            return false;
    }
    if (m.bounciness < 0 || m.bounciness > 1 || m.friction < 0)
        return false;
    out = m;
    return true;
}

}  // namespace

// The handle is not copied: a copy gets its own record in Awake, otherwise two colliders would
// destroy the same one.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger_(other.isTrigger_), material_(other.material_) {}

Collider::~Collider() {
    if (PhysicsWorld* w = world())
        w->DestroyCollider(handle_);
}

template <class T>
void Collider::DescribeCommon(FieldList<T>& f) {
    f("isTrigger", &T::isTrigger_);
    f.Custom("material", [](T& c, const FieldValue& source, const FieldContext&) {
        const nlohmann::json& j = AsJson(source);
        return ReadMaterial(c.material_, j);
    });
}
// The template's body is only in this file, so each collider type that uses it needs an
// instantiation here.
template void Collider::DescribeCommon<SphereCollider>(FieldList<SphereCollider>&);
template void Collider::DescribeCommon<BoxCollider>(FieldList<BoxCollider>&);

void Collider::SetTrigger(bool on) {
    if (isTrigger_ == on)
        return;
    isTrigger_ = on;
    ShapeChanged();
}

void Collider::SetMaterial(const PhysicMaterial& material) {
    material_ = material;
    ShapeChanged();
}

PhysicsWorld* Collider::world() const {
    // The lifetime is checked before world_ is handed out, since the pointer alone cannot tell
    // that the world was destroyed.
    return handle_ && worldLife_.alive() ? world_ : nullptr;
}

void Collider::ShapeChanged() {
    if (PhysicsWorld* w = world())
        w->ColliderChanged(handle_);
}

Rigidbody* Collider::attachedRigidbody() const {
    PhysicsWorld* w = world();
    return w ? w->AttachedBody(handle_) : nullptr;
}
bool Collider::inWorld() const {
    PhysicsWorld* w = world();
    return w && w->InWorld(handle_);
}
std::uint64_t Collider::creationIndex() const {
    return world() ? handle_.serial : 0;
}

void Collider::Awake() {
    world_ = &PhysicsWorld::Instance();
    worldLife_ = world_->lifetime();
    handle_ = world_->CreateCollider(this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = world())
        w->EnableCollider(handle_);
}

void Collider::OnDisable() {
    if (PhysicsWorld* w = world())
        w->DisableCollider(handle_);
}

void Collider::OnDestroy() {
    if (PhysicsWorld* w = world())
        w->DestroyCollider(handle_);
    // With the handle empty, world() returns null, so the destructor does not destroy the record
    // again.
    handle_ = {};
}

void Collider::OnTransformParentChanged() {
    if (PhysicsWorld* w = world())
        w->ReattachCollider(handle_);
}

}  // namespace engine
