#pragma once

#include "engine/core/MathTypes.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

// Where the built-in player's finger goes on the interface, as a person's would.
class ScreenTarget {
public:
    // The middle of a widget where it is drawn this frame (laid out already when nothing draws,
    // as headless); false when it is not on a canvas.
    static bool CentreOf(const engine::GameObject* go, engine::Vector2& at);
    // A button a finger can use now: shown, enabled and interactable.
    static bool Usable(const engine::Button* button);
};
