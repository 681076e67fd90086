#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/core/Unique.h"

namespace engine {

class Scene;

// A named object in a scene (or in a loaded prefab, which lives outside any scene) with a
// transform and components.
class GameObject {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    // Creates an object at the root of the current runtime's scene.
    static GameObject* Create(std::string_view name = "GameObject");

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }
    Scene* scene() const { return scene_; }
    bool CompareTag(std::string_view t) const { return tag == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // True once Destroy was called; the object is freed at the end of the frame.
    bool destroyed() const { return destroyed_; }
    // Ends when the object is freed; systems holding on to the object watch it.
    const Lifetime& lifetime() const { return lifetime_; }
    // How many times the object went from active to inactive in the hierarchy. Routines compare
    // it with the count at their start: switching the host off stops them even if it is back on.
    std::uint32_t deactivationCount() const { return deactivationCount_; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = MakeUnique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Adds an already constructed component (the prefab loader and Clone use this).
    Component* Attach(Unique<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        return out;
    }
    // Depth-first, this object first; skips inactive objects unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy() && scene_)
            return nullptr;
        if (auto* t = GetComponent<T>())
            return t;
        for (Transform* child : transform_.children()) {
            if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive))
                return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy() && scene_)
            return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->gameObject()->GetComponent<T>())
                return c;
        return nullptr;
    }
    const std::vector<Unique<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;
    explicit GameObject(std::string_view name, Scene* scene);

    void NotifyActiveChanged(bool wasActive);

    Transform transform_{this};
    std::vector<Unique<Component>> components_;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    std::uint32_t deactivationCount_ = 0;
    Lifetime lifetime_;  // last member, so watchers see the end before the components go
};

// Copies a tree (names, tags, layers, active flags, local poses, cloned components) into objects
// made by makeObject(name), under parent. Components are attached without waking; callers decide
// when the copy comes alive.
template <class MakeObject>
GameObject* CopyTree(const GameObject* src, Transform* parent, MakeObject&& makeObject) {
    GameObject* copy = makeObject(src->name);
    copy->tag = src->tag;
    copy->layer = src->layer;
    copy->SetActive(src->activeSelf());
    Transform* t = copy->transform();
    if (parent)
        t->SetParent(parent, false);
    t->SetLocalPosition(src->transform()->localPosition());
    t->SetLocalRotation(src->transform()->localRotation());
    t->SetLocalScale(src->transform()->localScale());
    for (auto& c : src->components())
        copy->Attach(c->Clone());
    for (Transform* child : src->transform()->children())
        CopyTree(child->gameObject(), t, makeObject);
    return copy;
}

// Clones a tree (a prefab or a live object) into the current scene. Awake runs at once on every
// component of an active object; Start runs before the next frame's updates.
GameObject* Instantiate(const GameObject* original);
GameObject* Instantiate(const GameObject* original, Transform* parent,
                        bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
// Marks the object and its children for destruction at the end of the frame.
void Destroy(GameObject* object);
// Removes a component at the end of the frame.
void Destroy(Component* component);

}  // namespace engine
