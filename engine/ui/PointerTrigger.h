#pragma once

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// Pointer callbacks on any interface object: down, up (the release of a press that landed on
// the object, wherever the finger is then) and click. The object needs a raycast target on it or
// below it to be hit.
class PointerTrigger : public ComponentOf<PointerTrigger>,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler {
public:
    Event<PointerEventData&> onPointerDown;
    Event<PointerEventData&> onPointerUp;
    Event<PointerEventData&> onPointerClick;

    static void Describe(FieldList<PointerTrigger>&) {}

    // The trigger on the object, added when there is none.
    static PointerTrigger* Get(GameObject* go);

    void OnPointerDown(PointerEventData& data) override { onPointerDown.Raise(data); }
    void OnPointerUp(PointerEventData& data) override { onPointerUp.Raise(data); }
    void OnPointerClick(PointerEventData& data) override { onPointerClick.Raise(data); }
};

}  // namespace engine
