#pragma once

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace engine {

// Alpha that multiplies every graphic of the subtree, and whether the subtree's widgets can be
// used and can be hit. A group at alpha 0 still blocks the pointer unless blocksRaycasts is off.
class CanvasGroup : public ComponentOf<CanvasGroup> {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static void Describe(FieldList<CanvasGroup>& f);

    // Whether every enabled group from the object up (to the first that ignores its parents)
    // lets its widgets be used.
    static bool AllowsInteraction(const GameObject* go);
};

}  // namespace engine
