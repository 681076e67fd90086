/*
 * Gives the screen point to press for a widget, and tells whether a button would take the press.
 */
#include "game/bot/ScreenTarget.h"

#include "engine/core/Rect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

bool ScreenTarget::CentreOf(const engine::GameObject* go, engine::Vector2& at) {
    engine::Canvas::ForceUpdateCanvases();
    engine::Rect r;
    if (!engine::Canvas::ScreenRectOf(go, r))
        return false;
    // Written only on success, so a false result leaves the caller's point as it was.
    at = r.center();
    return true;
}

bool ScreenTarget::Usable(const engine::Button* button) {
    return button && button->isActiveAndEnabled() && button->IsInteractable();
}
