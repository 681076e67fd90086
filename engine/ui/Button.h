#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Clicks when a press and its release both land on it while it is usable.
class Button : public ComponentOf<Button, Selectable>, public IPointerClickHandler {
public:
    Event<> onClick;

    static void Describe(FieldList<Button>& f);

    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine
