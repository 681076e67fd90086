/*
 * Tracks whether an object is effectively active, attaches components, and clones or destroys
 * objects through their scene. A change of the active flag runs down the subtree: the scene
 * handles waking, while switching off is done here, component by component. Cloning builds and
 * places the whole copy first and wakes it last. Destroying only queues the work with the scene.
 * Objects outside a scene keep their flags and components but get no hooks from here.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string_view n, Scene* scene) : name(n), scene_(scene) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string_view name) {
    return Scene::Current().CreateObject(name);
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_)
            return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    // Must be read before the flag flips, as the notification compares the state before and after.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    NotifyActiveChanged(wasActive);
}

// Sends Awake/OnEnable or OnDisable down the subtree whose effective state just changed.
void GameObject::NotifyActiveChanged(bool wasActive) {
    if (!scene_)
        return;
    const bool now = activeInHierarchy();
    // Under an inactive parent the flag changes but the effective state does not, so no hook runs.
    if (now == wasActive)
        return;
    if (now) {
        scene_->AwakeTree(this);
        return;
    }
    ++deactivationCount_;
    for (auto& c : components_) {
        // Only components marked as enabled hear OnDisable, and the mark is cleared first so that
        // a nested switch-off inside the hook cannot send it twice.
        if (c->enableNotified_) {
            c->enableNotified_ = false;
            c->OnDisable();
        }
    }
    for (Transform* child : transform_.children()) {
        GameObject* go = child->gameObject();
        // A child switched off by its own flag was inactive already, so its subtree is passed
        // over.
        if (go->activeSelf_)
            go->NotifyActiveChanged(true);
    }
}

Component* GameObject::Attach(Unique<Component> component) {
    Component* raw = component.get();
    // The owner is set before the scene registers the component.
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    if (scene_)
        scene_->Register(raw);
    return raw;
}

namespace {

// Clones original into the scene with its wake-up held back until place() has put the copy where
// it belongs, so Awake sees the final parent and pose.
template <class Place>
GameObject* InstantiateAndPlace(const GameObject* original, Place&& place) {
    if (!original)
        return nullptr;
    Scene& scene = Scene::Current();
    GameObject* copy;
    {
        // The braces matter: the hold has to end before AwakeTree is called below.
        Scene::AwakeSuspension hold(scene);
        copy = CopyTree(original, nullptr,
                        [&scene](std::string_view name) { return scene.CreateObject(name); });
        place(copy->transform());
    }
    // A copy placed under an inactive parent is not woken here.
    if (copy->activeInHierarchy())
        scene.AwakeTree(copy);
    return copy;
}

}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    return InstantiateAndPlace(original, [&](Transform* t) {
        if (parent)
            t->SetParent(parent, worldPositionStays);
    });
}

GameObject* Instantiate(const GameObject* original) {
    return Instantiate(original, nullptr, false);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
    return InstantiateAndPlace(original, [&](Transform* t) {
        // Parent first, pose last, so joining the parent cannot disturb the requested pose.
        if (parent)
            t->SetParent(parent, false);
        t->SetPositionAndRotation(position, rotation);
    });
}

void Destroy(GameObject* object) {
    // Null and objects outside a scene, such as loaded prefabs, are ignored.
    if (!object || !object->scene())
        return;
    object->scene()->QueueDestroy(object);
}

void Destroy(Component* component) {
    if (!component || !component->gameObject() || !component->gameObject()->scene())
        return;
    component->gameObject()->scene()->QueueDestroy(component);
}

}  // namespace engine
