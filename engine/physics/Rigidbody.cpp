/*
 * Holds a body's settings on the component and forwards them, along with velocity, force and sleep
 * calls, to the record PhysicsWorld keeps under handle_. The record exists from Awake to
 * OnDestroy; outside that span world() returns null, so setters only store their value, motion
 * calls are dropped and readings are zero or false. Loaded fields bypass most setters, which is
 * why Awake cleans them before it creates the record.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonField.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Smallest mass accepted as it stands; smaller positive ones are raised to it.
constexpr float kMinMass = 1e-7f;

std::string OwnerName(const Component& c) {
    return c.gameObject() ? "'" + c.gameObject()->name + "'" : "a detached object";
}

// Bad numbers from data or code fall back to something the solver can live with.
float SaneMass(float mass, const Component& owner) {
    // The finite test comes along with the range test because infinity would pass the latter
    // alone.
    if (std::isfinite(mass) && mass >= kMinMass)
        return mass;
    Log::Warning("Rigidbody on " + OwnerName(owner) + ": mass " + std::to_string(mass) +
                 " is not a positive number, using " +
                 (std::isfinite(mass) && mass > 0 ? std::to_string(kMinMass) : std::string("1")));
    // A tiny positive mass stays as light as allowed, so 1e-9 becomes 1e-7, while 0, -3, NaN and
    // infinity all become 1.
    return std::isfinite(mass) && mass > 0 ? kMinMass : 1.0f;
}

// Shared by linear and angular drag; `what` only names the value in the warning.
float SaneDrag(float drag, const char* what, const Component& owner) {
    if (std::isfinite(drag) && drag >= 0)
        return drag;
    Log::Warning("Rigidbody on " + OwnerName(owner) + ": " + what + " " + std::to_string(drag) +
                 " is not a non-negative number, using 0");
    return 0;
}

// Constraints are authored as one name, a list of names, or the flag value.
bool ReadConstraints(Rigidbody& body, const FieldValue& source, const FieldContext&) {
    const nlohmann::json& j = AsJson(source);
    auto byName = [](const std::string& s, int& bits) {
        for (const auto& [value, name] : EnumNames<RigidbodyConstraints>::kNames) {
            if (s == name) {
                // Names accumulate, so a list of FreezePositionX and FreezeRotation gives 2 | 112
                // = 114; "None" matches too and adds nothing.
                bits |= static_cast<int>(value);
                return true;
            }
        }
        return false;
    };
    int bits = 0;
    if (j.is_number_integer()) {
        bits = j.get<int>();
        // Bits outside the known flags make the whole value invalid: 14 freezes all positions, but
        // 1 and 128 are rejected.
        if (bits & ~static_cast<int>(RigidbodyConstraints::FreezeAll))
            return false;
    } else if (j.is_string()) {
        if (!byName(j.get<std::string>(), bits))
            return false;
    } else if (j.is_array()) {
        for (const auto& item : j)
            if (!item.is_string() || !byName(item.get<std::string>(), bits))
                return false;
    } else {
        return false;
    }
    // Reached only once everything has parsed, so a bad entry late in a list leaves the body's
    // constraints as they were. An empty list sets None.
    body.SetConstraints(static_cast<RigidbodyConstraints>(bits));
    return true;
}

}  // namespace

// Copies the settings but not world_, worldLife_ or handle_. A copy sharing the handle would
// destroy the original's body in its own destructor; it gets a record of its own in Awake.
Rigidbody::Rigidbody(const Rigidbody& other)
    : ComponentOf<Rigidbody>(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_),
      collisionDetectionMode_(other.collisionDetectionMode_),
      constraints_(other.constraints_) {}

Rigidbody::~Rigidbody() {
    // Covers a component that goes away without OnDestroy; after OnDestroy the handle is empty and
    // this does nothing.
    if (PhysicsWorld* w = world())
        w->DestroyBody(handle_);
}

PhysicsWorld* Rigidbody::world() const {
    // The lifetime check keeps world_ from being followed once the world has been destroyed.
    return handle_ && worldLife_.alive() ? world_ : nullptr;
}

void Rigidbody::Describe(FieldList<Rigidbody>& f) {
    // These fields are bound straight to the members, so no range check happens while loading.
    f("mass", &Rigidbody::mass_)("drag", &Rigidbody::drag_)("angularDrag",
                                                            &Rigidbody::angularDrag_);
    f("useGravity", &Rigidbody::useGravity_)("isKinematic", &Rigidbody::isKinematic_);
    f("collisionDetectionMode", &Rigidbody::collisionDetectionMode_);
    f.Custom("constraints", ReadConstraints);
}

void Rigidbody::SettingsChanged(bool membership) {
    if (PhysicsWorld* w = world())
        w->BodySettingsChanged(handle_, membership);
}

void Rigidbody::SetMass(float mass) {
    mass_ = SaneMass(mass, *this);
    SettingsChanged(false);
}
void Rigidbody::SetDrag(float drag) {
    drag_ = SaneDrag(drag, "drag", *this);
    SettingsChanged(false);
}
void Rigidbody::SetAngularDrag(float angularDrag) {
    angularDrag_ = SaneDrag(angularDrag, "angular drag", *this);
    SettingsChanged(false);
}
void Rigidbody::SetUseGravity(bool on) {
    if (useGravity_ == on)
        return;
    useGravity_ = on;
    SettingsChanged(false);
}
void Rigidbody::SetKinematic(bool on) {
    if (isKinematic_ == on)
        return;
    isKinematic_ = on;
    // The only setter that passes true for membership; the others change settings alone.
    SettingsChanged(true);
}
void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    if (collisionDetectionMode_ == mode)
        return;
    collisionDetectionMode_ = mode;
    SettingsChanged(false);
}
void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    // Masks off bits that are not constraint flags, where ReadConstraints would refuse them.
    constraints_ = constraints & RigidbodyConstraints::FreezeAll;
    SettingsChanged(false);
}

Vector3 Rigidbody::velocity() const {
    PhysicsWorld* w = world();
    return w ? w->Velocity(handle_) : Vector3(0);
}
void Rigidbody::SetVelocity(const Vector3& v) {
    if (PhysicsWorld* w = world())
        w->SetVelocity(handle_, v);
}
Vector3 Rigidbody::angularVelocity() const {
    PhysicsWorld* w = world();
    return w ? w->AngularVelocity(handle_) : Vector3(0);
}
void Rigidbody::SetAngularVelocity(const Vector3& av) {
    if (PhysicsWorld* w = world())
        w->SetAngularVelocity(handle_, av);
}
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // The mode travels as an int because PhysicsWorld's header does not know ForceMode; the world
    // casts it back.
    if (PhysicsWorld* w = world())
        w->AddForce(handle_, force, static_cast<int>(mode));
}

bool Rigidbody::IsSleeping() const {
    PhysicsWorld* w = world();
    return w && w->IsSleeping(handle_);
}
void Rigidbody::WakeUp() {
    if (PhysicsWorld* w = world())
        w->WakeUp(handle_);
}
void Rigidbody::Sleep() {
    if (PhysicsWorld* w = world())
        w->Sleep(handle_);
}

void Rigidbody::Awake() {
    // Cleaning comes before CreateBody, so the world never gets a body with raw loaded values.
    mass_ = SaneMass(mass_, *this);
    drag_ = SaneDrag(drag_, "drag", *this);
    angularDrag_ = SaneDrag(angularDrag_, "angular drag", *this);
    constraints_ = constraints_ & RigidbodyConstraints::FreezeAll;
    world_ = &PhysicsWorld::Instance();
    // Taken before the handle, since world() needs both to be valid.
    worldLife_ = world_->lifetime();
    handle_ = world_->CreateBody(this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = world())
        w->EnableBody(handle_);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = world())
        w->DisableBody(handle_);
}

void Rigidbody::OnDestroy() {
    if (PhysicsWorld* w = world())
        w->DestroyBody(handle_);
    // Makes world() return null from here on, so later calls and the destructor leave the world
    // alone.
    handle_ = {};
}

ENGINE_REGISTER_COMPONENT(Rigidbody)

}  // namespace engine
