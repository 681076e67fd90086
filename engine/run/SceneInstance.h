#pragma once

#include <string_view>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/run/Runtime.h"
#include "engine/run/Single.h"

namespace engine {

// A single-instance scene component of the current runtime, kept in a record of the runtime so
// that every test's runtime has its own and nothing is a true global. The composition root (or
// a test's fixture) makes it; everything else only looks it up.
template <class T>
class SceneInstance {
public:
    // The instance: the one known, else one already in the scene. Fails loudly when there is
    // none, so a manager used before its turn in the start-up order is told at once.
    static T& Get() {
        if (T* found = Find())
            return *found;
        detail::NoInstance(typeid(T), "SceneInstance<T>::Create");
    }
    // The same, or null.
    static T* Find() {
        Slot& slot = Runtime::Current().Get<Slot>();
        if (!slot.instance)
            slot.instance = Runtime::Current().scene().template FindObjectOfType<T>();
        return slot.instance;
    }
    // The instance, made on a new scene object `name` when the scene has none. A component that
    // comes with a prefab is made by instantiating the prefab instead: its Awake registers it.
    static T& Create(std::string_view name) {
        if (T* found = Find())
            return *found;
        Slot& slot = Runtime::Current().Get<Slot>();
        slot.instance = GameObject::Create(name)->template AddComponent<T>();
        return *slot.instance;
    }

    // Called from T's Awake: the first T made becomes the instance.
    static void Register(T* created) {
        Slot& slot = Runtime::Current().Get<Slot>();
        if (!slot.instance)
            slot.instance = created;
    }
    // Called from T's OnDestroy: a destroyed instance is forgotten.
    static void Forget(const T* destroyed) {
        if (Slot* slot = Runtime::Current().Find<Slot>(); slot && slot->instance == destroyed)
            slot->instance = nullptr;
    }

private:
    struct Slot {
        T* instance = nullptr;
    };
};

}  // namespace engine
