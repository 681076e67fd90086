#pragma once

#include <span>

#include "engine/core/MathTypes.h"
#include "engine/input/Keys.h"

// What the player can ask for with keys or a controller, whatever is on screen.
enum class GameAction {
    Left,           // aim, steer the needle, focus the previous button of a panel
    Right,          // aim, steer the needle, focus the next button
    Up,             // steer the needle, focus the previous button
    Down,           // steer the needle, focus the next button
    Drop,           // let the waiting sphere go
    Poke,           // the needle pokes
    Confirm,        // the open panel's focused (or main) button
    Back,           // the open panel's "no" or close button
    Settings,       // open the settings when no panel is open
    Bomb,           // the bomb button
    Needle,         // the needle button
    FocusNext,      // Tab
    FocusPrevious,  // Shift+Tab
    Count
};

// Which keys and controller buttons mean which action: ← → or A D aim, Space, Enter or ↓ drop,
// B and N the props, Esc backs out or opens the settings, Enter presses, Tab moves the focus; on a
// controller the left stick and the d-pad aim, A drops and presses, B closes, X and Y are the
// props and Start the settings.
class ControlMap {
public:
    // A stick deflected less than this is at rest: worn sticks do not sit at zero.
    static constexpr float kStickDeadZone = 0.25f;

    static std::span<const engine::KeyCode> KeysOf(GameAction action);
    // Whether a key of the action went down this frame, or is down.
    static bool Pressed(const engine::Keys& keys, GameAction action);
    static bool Held(const engine::Keys& keys, GameAction action);
    // How hard the player steers, each axis from -1 to 1 (right and up positive): a held arrow
    // or d-pad is full, the stick as far as it is pushed past its dead zone.
    static engine::Vector2 Steer(const engine::Keys& keys);
};
