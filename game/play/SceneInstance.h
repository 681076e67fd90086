#pragma once

#include <string>
#include <string_view>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/run/Runtime.h"

// Where a single-instance scene component of the current runtime is kept (Runtime::Get of this
// record), so that every test's runtime has its own and nothing is a true global.
template <class T>
struct SceneInstance {
    T* instance = nullptr;

    // The runtime's T: the one known, else one already in the scene, else one made from the
    // prefab `resource` (its Awake registers it), else a new object `name` carrying one.
    static T* Get(std::string_view name, std::string_view resource = {}) {
        engine::Runtime& runtime = engine::Runtime::Current();
        SceneInstance& slot = runtime.Get<SceneInstance>();
        if (!slot.instance)
            slot.instance = runtime.scene().FindObjectOfType<T>();
        if (!slot.instance && !resource.empty()) {
            if (const auto* prefab =
                    engine::Resources::Instance().Load<engine::GameObject>(resource))
                engine::Instantiate(prefab);
        }
        if (!slot.instance)
            slot.instance = engine::GameObject::Create(name)->AddComponent<T>();
        return slot.instance;
    }

    // Called from T's OnDestroy: a destroyed instance is forgotten.
    static void Forget(const T* destroyed) {
        if (auto* slot = engine::Runtime::Current().Find<SceneInstance>();
            slot && slot->instance == destroyed)
            slot->instance = nullptr;
    }

    // Called from T's Awake: the first T made becomes the instance.
    static void Register(T* created) {
        SceneInstance& slot = engine::Runtime::Current().Get<SceneInstance>();
        if (!slot.instance)
            slot.instance = created;
    }
};
