/*
 * Answers whether a widget may be used by climbing from its object to the root: the first enabled
 * group with interactable off refuses, and the first that ignores its parents ends the climb.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

void CanvasGroup::Describe(FieldList<CanvasGroup>& f) {
    f("alpha", &CanvasGroup::alpha)("interactable", &CanvasGroup::interactable);
    f("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    f("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        for (auto& c : t->gameObject()->components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->enabled())
                continue;
            // Tested before ignoreParentGroups, so a group with both interactable off and
            // ignoreParentGroups on still refuses.
            if (!g->interactable)
                return false;
            if (g->ignoreParentGroups)
                return true;
        }
    }
    return true;
}

ENGINE_REGISTER_COMPONENT(CanvasGroup)

}  // namespace engine
