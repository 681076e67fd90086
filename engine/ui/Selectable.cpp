/*
 * Keeps a graphic's tint in step with whether the control can be used and is pressed. Pointer
 * events and SetInteractable change the state, and ApplyTint then picks the colour from it, with
 * disabled taking precedence over pressed.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ChildPath.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && enabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::SetInteractable(bool on) {
    interactable = on;
    // Drops a press in progress, so switching the control on again does not bring the pressed
    // colour back.
    if (!on)
        pressed_ = false;
    ApplyTint();
}

Graphic* Selectable::targetGraphic() {
    if (!targetResolved_) {
        // The lookup happens once, even if it finds nothing; an empty path means this object's own
        // graphic.
        targetResolved_ = true;
        GameObject* go = targetGraphicPath.empty()
                             ? gameObject()
                             : ResolveChildPath(*this, targetGraphicPath, "targetGraphic");
        target_ = go ? go->GetComponent<Graphic>() : nullptr;
    }
    return target_;
}

void Selectable::SetTargetGraphic(Graphic* g) {
    target_ = g;
    targetResolved_ = true;
}

void Selectable::ApplyTint() {
    if (transition != SelectableTransition::ColorTint)
        return;
    Graphic* g = targetGraphic();
    if (!g)
        return;
    if (!IsInteractable()) {
        g->SetTint(disabledColor);
    } else if (pressed_) {
        g->SetTint(pressedColor);
    } else {
        g->SetTint(normalColor);
    }
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable())
        return;
    pressed_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Unlike the press, this is not conditional on being interactable, so a press ends even if the
    // control was blocked meanwhile.
    pressed_ = false;
    ApplyTint();
}

void Selectable::Awake() {
    ApplyTint();
}

// A canvas group above may change at any time; the look follows once per frame.
void Selectable::LateUpdate() {
    ApplyTint();
}

void Selectable::OnDisable() {
    pressed_ = false;
    if (Graphic* g = targetGraphic(); g && transition == SelectableTransition::ColorTint)
        g->SetTint(normalColor);
}

}  // namespace engine
