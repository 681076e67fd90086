#pragma once

#include "engine/core/Lifetime.h"
#include "engine/core/Transient.h"
#include "engine/core/Unique.h"

namespace engine {

class GameObject;
class Transform;
struct Collision;

// Behaviour attached to a game object. The runtime calls the hooks below; a component overrides
// what it needs. Components are copied by Instantiate through Clone(), with their copy
// constructor: the default one copies the authored fields, events start empty, and members marked
// Transient (run-time resources, caches, pointers into the object's own tree) start afresh; make
// run-time resources in Awake/OnEnable, never in the copy.
class Component {
public:
    Component() = default;
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    // Ends when the component is freed (with its object or on its own).
    const Lifetime& lifetime() const { return lifetime_; }

    virtual Unique<Component> Clone() const = 0;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    // Called after the object's parent changed.
    virtual void OnTransformParentChanged() {}

private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;
    Lifetime lifetime_;
};

// Base for concrete components: supplies Clone() through the copy constructor.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    Unique<Component> Clone() const override {
        return MakeUnique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
