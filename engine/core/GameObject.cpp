#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/run/Runtime.h"

namespace engine {

GameObject::GameObject(std::string_view n, Scene* scene) : name(n), scene_(scene) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string_view name) {
    return Runtime::Current().scene().CreateObject(name);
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
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    NotifyActiveChanged(wasActive);
}

// Sends Awake/OnEnable or OnDisable down the subtree whose effective state just changed.
void GameObject::NotifyActiveChanged(bool wasActive) {
    if (!scene_)
        return;
    const bool now = activeInHierarchy();
    if (now == wasActive)
        return;
    if (now) {
        scene_->AwakeTree(this);
        return;
    }
    ++deactivationCount_;
    for (auto& c : components_) {
        if (c->enableNotified_) {
            c->enableNotified_ = false;
            c->OnDisable();
        }
    }
    for (Transform* child : transform_.children()) {
        GameObject* go = child->gameObject();
        if (go->activeSelf_)
            go->NotifyActiveChanged(true);
    }
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    if (scene_)
        scene_->Register(raw);
    return raw;
}

namespace {

GameObject* CloneTree(Scene& scene, const GameObject* src, Transform* parent) {
    GameObject* copy = scene.CreateObject(src->name);
    copy->tag = src->tag;
    copy->layer = src->layer;
    if (!src->activeSelf())
        copy->SetActive(false);
    Transform* t = copy->transform();
    if (parent)
        t->SetParent(parent, false);
    t->SetLocalPosition(src->transform()->localPosition());
    t->SetLocalRotation(src->transform()->localRotation());
    t->SetLocalScale(src->transform()->localScale());
    for (auto& c : src->components())
        copy->Attach(c->Clone());
    for (Transform* child : src->transform()->children())
        CloneTree(scene, child->gameObject(), t);
    return copy;
}

}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original)
        return nullptr;
    Scene& scene = Runtime::Current().scene();
    GameObject* copy;
    {
        Scene::AwakeSuspension hold(scene);
        copy = CloneTree(scene, original, nullptr);
        if (parent)
            copy->transform()->SetParent(parent, worldPositionStays);
    }
    if (copy->activeInHierarchy())
        scene.AwakeTree(copy);
    return copy;
}

GameObject* Instantiate(const GameObject* original) {
    return Instantiate(original, nullptr, false);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
    if (!original)
        return nullptr;
    Scene& scene = Runtime::Current().scene();
    GameObject* copy;
    {
        Scene::AwakeSuspension hold(scene);
        copy = CloneTree(scene, original, nullptr);
        if (parent)
            copy->transform()->SetParent(parent, false);
        copy->transform()->SetPositionAndRotation(position, rotation);
    }
    if (copy->activeInHierarchy())
        scene.AwakeTree(copy);
    return copy;
}

void Destroy(GameObject* object) {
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
