/*
 * Owns the game objects and takes their components through life: Awake and OnEnable, Start from a
 * queue, the repeated updates, then OnDisable and OnDestroy. Objects own their components, while
 * components_ and pendingStarts_ hold raw pointers to them. Destroying takes two steps:
 * QueueDestroy only queues, and FlushDestroys later runs the callbacks and frees. It nulls the raw
 * pointers first and closes the gaps at its end, so loops over these lists must expect null.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
thread_local Scene* gCurrentScene = nullptr;
}

// For callers that cannot go on without a scene: throws when this thread has none, where
// CurrentOrNull returns null.
Scene& Scene::Current() {
    if (!gCurrentScene)
        throw std::logic_error("no engine runtime is alive on this thread");
    return *gCurrentScene;
}

Scene* Scene::CurrentOrNull() {
    return gCurrentScene;
}

void Scene::SetCurrent(Scene* scene) {
    gCurrentScene = scene;
}

// Goes through DestroyAll so that components still hear OnDisable and OnDestroy while the scene's
// lists exist.
Scene::~Scene() {
    DestroyAll();
}

GameObject* Scene::CreateObject(std::string_view name) {
    objects_.push_back(Unique<GameObject>(new GameObject(name, this)));
    return objects_.back().get();
}

// The object gets no scene and is not put in objects_, so the caller is its owner and neither
// roots nor the searches see it.
Unique<GameObject> Scene::CreateDetached(std::string_view name) {
    return Unique<GameObject>(new GameObject(name, nullptr));
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    // objects_ is flat, with children beside their parents, so roots are picked out by having no
    // parent.
    for (auto& o : objects_)
        if (!o->transform()->parent() && !o->destroyed_)
            out.push_back(o.get());
    return out;
}

// With a slash, the first part names a root and the rest is looked up below it: "A/B/C" seeks
// "B/C" under a root "A". Several roots may share that name, so the search goes on until one
// yields an active object. Without a slash, the first active object of that name at any depth is
// returned.
GameObject* Scene::Find(std::string_view nameOrPath) const {
    const std::size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view rootName = nameOrPath.substr(0, slash);
        for (auto& o : objects_) {
            if (o->destroyed_ || o->transform()->parent() || o->name != rootName)
                continue;
            if (Transform* t = o->transform()->Find(nameOrPath.substr(slash + 1)))
                if (t->gameObject()->activeInHierarchy())
                    return t->gameObject();
        }
        return nullptr;
    }
    for (auto& o : objects_)
        if (!o->destroyed_ && o->name == nameOrPath && o->activeInHierarchy())
            return o.get();
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy())
            return o.get();
    return nullptr;
}

// While awakes are suspended, or if the object is inactive, the component only joins the list; a
// later AwakeTree over its object wakes it.
void Scene::Register(Component* component) {
    components_.push_back(component);
    if (awakeSuspended_ == 0 && component->gameObject()->activeInHierarchy()) {
        // Set before the call, so that an AwakeTree started from within Awake does not wake the
        // component twice.
        component->awoken_ = true;
        component->Awake();
        // Tested afresh, as Awake may have disabled the component, switched its object off, or led
        // to OnEnable already.
        if (component->enabled_ && !component->enableNotified_ &&
            component->gameObject()->activeInHierarchy()) {
            component->enableNotified_ = true;
            component->OnEnable();
        }
        pendingStarts_.push_back(component);
    }
}

// Lists parents before their children. The caller has checked that the root is active in the
// hierarchy, so below it each object's own flag is enough; an inactive child hides its whole
// subtree.
void Scene::CollectActive(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->transform()->children())
        if (child->gameObject()->activeSelf_)
            CollectActive(child->gameObject(), out);
}

void Scene::AwakeTree(GameObject* root) {
    if (awakeSuspended_ > 0 || !root->activeInHierarchy())
        return;
    // Awake for the whole tree first, then OnEnable, as a freshly loaded tree expects. Pooled
    // objects are switched on all through play, so the walk reuses its list; a list per depth,
    // because an Awake or OnEnable may switch on another tree.
    if (awakeLists_.size() <= awakeDepth_)
        awakeLists_.push_back(MakeUnique<std::vector<GameObject*>>());
    // The lists are held by pointer, so this reference stays good when a nested call makes
    // awakeLists_ grow.
    std::vector<GameObject*>& order = *awakeLists_[awakeDepth_];
    order.clear();
    CollectActive(root, order);
    ++awakeDepth_;
    // Steps the depth back even if a callback throws; otherwise later calls would never reuse this
    // list.
    struct DepthGuard {
        std::size_t& depth;
        ~DepthGuard() { --depth; }
    } guard{awakeDepth_};
    for (GameObject* go : order) {
        // Counted by index, with the size read each time, because Awake may add components to this
        // object.
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            // An earlier Awake may have switched this object off; its remaining components then
            // wait for a later activation.
            if (!c->awoken_ && go->activeInHierarchy()) {
                c->awoken_ = true;
                c->Awake();
                pendingStarts_.push_back(c);
            }
        }
    }
    // Also reaches components awoken on an earlier activation, which the first pass skips, if
    // their enableNotified_ has been cleared since.
    for (GameObject* go : order) {
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->awoken_ && c->enabled_ && !c->enableNotified_ && go->activeInHierarchy()) {
                c->enableNotified_ = true;
                c->OnEnable();
            }
        }
    }
}

void Scene::RunPendingStarts() {
    // Starts may create objects that queue further starts; those run in the same pass.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        // Copied out of the list, since Start may queue more components and move its storage.
        Component* c = pendingStarts_[i];
        if (!c || c->started_ || c->gameObject_->destroyed_) {
            pendingStarts_[i] = nullptr;
            continue;
        }
        if (!c->isActiveAndEnabled())
            continue;  // starts once it is enabled
        // Marked and taken off the queue before the call, so a pass begun from within Start cannot
        // start it again.
        c->started_ = true;
        pendingStarts_[i] = nullptr;
        c->Start();
    }
    // Gaps are closed only after the loop, as erasing inside it would shift the indices.
    std::erase(pendingStarts_, nullptr);
}

template <class F>
void Scene::ForEachLiveComponent(F&& f) {
    // The count is fixed first: with 5 components, a sixth added during the pass lands at index 5
    // and waits for the next one. The list must not shrink meanwhile, so FlushDestroys belongs
    // between passes.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (!c || !c->started_ || c->gameObject_->destroyed_ || !c->isActiveAndEnabled())
            continue;
        f(c);
    }
}

void Scene::FixedUpdate() {
    ForEachLiveComponent([](Component* c) { c->FixedUpdate(); });
}
void Scene::Update() {
    ForEachLiveComponent([](Component* c) { c->Update(); });
}
void Scene::LateUpdate() {
    ForEachLiveComponent([](Component* c) { c->LateUpdate(); });
}

// Unlike the updates, the broadcasts also reach awoken components that are disabled, inactive or
// not yet started.
void Scene::BroadcastPause(bool paused) {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = components_[i]; c && c->awoken_ && !c->gameObject_->destroyed_)
            c->OnApplicationPause(paused);
}
void Scene::BroadcastFocus(bool focused) {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = components_[i]; c && c->awoken_ && !c->gameObject_->destroyed_)
            c->OnApplicationFocus(focused);
}
void Scene::BroadcastQuit() {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = components_[i]; c && c->awoken_ && !c->gameObject_->destroyed_)
            c->OnApplicationQuit();
}

// Marks the whole subtree at once, so searches and updates skip it from now on, but queues only
// its top, as FlushDestroys walks down from there. Destroying a child after its parent does
// nothing, since the child is already marked.
void Scene::QueueDestroy(GameObject* object) {
    if (object->destroyed_)
        return;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        go->destroyed_ = true;
        for (Transform* child : go->transform()->children())
            stack.push_back(child->gameObject());
    }
    destroyQueue_.push_back(object);
}

// Sets no mark, so the component goes on getting its updates until FlushDestroys.
void Scene::QueueDestroy(Component* component) {
    componentDestroyQueue_.push_back(component);
}

void Scene::FlushDestroys() {
    // Callbacks may queue more, so this repeats until both queues are empty. Each round swaps a
    // queue into a local list, which the callbacks cannot change while it is walked.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Component*> doomedComponents;
        doomedComponents.swap(componentDestroyQueue_);
        for (Component* c : doomedComponents) {
            GameObject* go = c->gameObject_;
            auto it = std::find_if(go->components_.begin(), go->components_.end(),
                                   [c](auto& p) { return p.get() == c; });
            if (it == go->components_.end())
                continue;
            // OnDisable answers an earlier OnEnable, and OnDestroy an earlier Awake; a component
            // that never woke hears neither.
            if (c->enableNotified_) {
                c->enableNotified_ = false;
                c->OnDisable();
            }
            if (c->awoken_)
                c->OnDestroy();
            std::replace(components_.begin(), components_.end(), c,
                         static_cast<Component*>(nullptr));
            std::replace(pendingStarts_.begin(), pendingStarts_.end(), c,
                         static_cast<Component*>(nullptr));
            // Look the component up again: OnDestroy may have added components to the object.
            std::erase_if(go->components_, [c](auto& p) { return p.get() == c; });
            hasDeadComponents_ = true;
        }

        std::vector<GameObject*> doomed;
        doomed.swap(destroyQueue_);
        // Every doomed object hears OnDisable and OnDestroy before any is freed: one going
        // together with another may still reach it from its own (an event system letting go of
        // the button a finger holds, when the whole scene goes).
        // A root below another doomed one goes with that one's subtree.
        const std::vector<GameObject*> queued = doomed;
        // If a child was queued before its parent, both are here; the child is dropped, or it
        // would hear OnDestroy twice. The search uses a copy because erase_if moves elements of
        // doomed as it runs.
        std::erase_if(doomed, [&queued](GameObject* root) {
            for (Transform* t = root->transform()->parent(); t; t = t->parent())
                if (std::find(queued.begin(), queued.end(), t->gameObject()) != queued.end())
                    return true;
            return false;
        });
        // Gathered before the objects' callbacks run, so the passes below share one set;
        // subtrees[i] belongs to doomed[i].
        std::vector<std::vector<GameObject*>> subtrees;
        for (GameObject* root : doomed) {
            std::vector<GameObject*>& subtree = subtrees.emplace_back();
            std::vector<GameObject*> stack{root};
            while (!stack.empty()) {
                GameObject* go = stack.back();
                stack.pop_back();
                subtree.push_back(go);
                for (Transform* child : go->transform()->children())
                    stack.push_back(child->gameObject());
            }
        }
        for (const std::vector<GameObject*>& subtree : subtrees) {
            for (GameObject* go : subtree) {
                for (auto& c : go->components_) {
                    if (c->enableNotified_) {
                        c->enableNotified_ = false;
                        c->OnDisable();
                    }
                }
            }
        }
        for (const std::vector<GameObject*>& subtree : subtrees)
            for (GameObject* go : subtree)
                for (auto& c : go->components_)
                    if (c->awoken_)
                        c->OnDestroy();
        for (std::size_t i = 0; i < doomed.size(); ++i) {
            GameObject* root = doomed[i];
            const std::vector<GameObject*>& subtree = subtrees[i];
            // The root's parent may live on and must not keep a freed child.
            root->transform()->DetachFromParent();
            for (GameObject* go : subtree) {
                for (auto& c : go->components_) {
                    std::replace(components_.begin(), components_.end(), c.get(),
                                 static_cast<Component*>(nullptr));
                    std::replace(pendingStarts_.begin(), pendingStarts_.end(), c.get(),
                                 static_cast<Component*>(nullptr));
                }
            }
            hasDeadComponents_ = true;
            // Frees the objects with their components, so the raw pointers had to be nulled first.
            std::erase_if(objects_, [&](const Unique<GameObject>& o) {
                return std::find(subtree.begin(), subtree.end(), o.get()) != subtree.end();
            });
        }
    }
    if (hasDeadComponents_) {
        std::erase(components_, nullptr);
        std::erase(pendingStarts_, nullptr);
        hasDeadComponents_ = false;
    }
}

// Queuing only marks objects and leaves objects_ unchanged, so the loop may walk it directly.
// Objects that callbacks create during the flush are freed by the clear, without callbacks of
// their own unless they were queued too.
void Scene::DestroyAll() {
    for (auto& o : objects_)
        if (!o->transform()->parent())
            QueueDestroy(o.get());
    FlushDestroys();
    objects_.clear();
    components_.clear();
    pendingStarts_.clear();
}

}  // namespace engine
