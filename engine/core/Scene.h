#pragma once

#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Unique.h"

namespace engine {

// Owns the objects of a runtime and drives their component hooks.
class Scene {
public:
    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    // The scene of the runtime running on this thread. The runtime installs it, so that the core
    // needs nothing from the layers above it. Current() throws when there is none.
    static Scene& Current();
    static Scene* CurrentOrNull();
    static void SetCurrent(Scene* scene);

    GameObject* CreateObject(std::string_view name);
    // An object that belongs to no scene: the root of a loaded prefab. Its components never run.
    static Unique<GameObject> CreateDetached(std::string_view name);

    // Root objects in creation order.
    std::vector<GameObject*> roots() const;
    // Finds an active object by name anywhere in the scene, or a slash path from a root.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy()))
                continue;
            if (auto* c = o->GetComponent<T>())
                return c;
        }
        return nullptr;
    }
    std::size_t objectCount() const { return objects_.size(); }

    // Frame hooks, called by the runtime.
    void RunPendingStarts();
    void FixedUpdate();
    void Update();
    void LateUpdate();
    void BroadcastPause(bool paused);
    void BroadcastFocus(bool focused);
    void BroadcastQuit();
    void FlushDestroys();
    void DestroyAll();

    // Internal: called by GameObject and the free functions.
    void Adopt(GameObject* object);
    void QueueDestroy(GameObject* object);
    void QueueDestroy(Component* component);
    void Register(Component* component);
    void AwakeTree(GameObject* root);

    // While one is alive, new components wait for AwakeTree instead of waking at once, so a
    // cloned tree is complete before any of its Awake steps runs.
    class AwakeSuspension {
    public:
        explicit AwakeSuspension(Scene& s) : scene_(s) { ++scene_.awakeSuspended_; }
        ~AwakeSuspension() { --scene_.awakeSuspended_; }
        AwakeSuspension(const AwakeSuspension&) = delete;
        AwakeSuspension& operator=(const AwakeSuspension&) = delete;

    private:
        Scene& scene_;
    };

private:
    template <class F>
    void ForEachLiveComponent(F&& f);

    std::vector<Unique<GameObject>> objects_;
    std::vector<Component*> components_;  // every component of every object, in creation order
    std::vector<Component*> pendingStarts_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    bool hasDeadComponents_ = false;
    int awakeSuspended_ = 0;
    static void CollectActive(GameObject* go, std::vector<GameObject*>& out);
    std::vector<Unique<std::vector<GameObject*>>> awakeLists_;
    std::size_t awakeDepth_ = 0;
};

}  // namespace engine
