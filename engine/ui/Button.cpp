/*
 * Turns a pointer click into the onClick event, but only while the button is interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Describe(FieldList<Button>& f) {
    DescribeSelectable(f);
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable())
        return;
    onClick.Raise();
}

ENGINE_REGISTER_COMPONENT(Button)

}  // namespace engine
