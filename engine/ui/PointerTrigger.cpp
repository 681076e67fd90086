/*
 * Returns an object's existing trigger or adds one, so repeated calls share the same events; null
 * gives null.
 */
#include "engine/ui/PointerTrigger.h"

#include "engine/core/GameObject.h"

namespace engine {

PointerTrigger* PointerTrigger::Get(GameObject* go) {
    if (!go)
        return nullptr;
    if (auto* t = go->GetComponent<PointerTrigger>())
        return t;
    return go->AddComponent<PointerTrigger>();
}

ENGINE_REGISTER_COMPONENT(PointerTrigger)

}  // namespace engine
