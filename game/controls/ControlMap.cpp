/*
 * Turns the state of keys and controller buttons into game actions and a steering vector. Pressed
 * and Held both fetch an action's key table through KeysOf and ask the given Keys about its
 * entries, so rebinding an action means editing its table alone. Nothing is kept between calls. A
 * key may sit in several tables, so the caller picks which action to ask about in the current
 * situation.
 */
#include "game/controls/ControlMap.h"

#include <algorithm>
#include <cmath>

using engine::KeyCode;

namespace {

constexpr KeyCode kLeft[] = {KeyCode::LeftArrow, KeyCode::A, KeyCode::PadLeft};
constexpr KeyCode kRight[] = {KeyCode::RightArrow, KeyCode::D, KeyCode::PadRight};
constexpr KeyCode kUp[] = {KeyCode::UpArrow, KeyCode::PadUp};
constexpr KeyCode kDown[] = {KeyCode::DownArrow, KeyCode::PadDown};
constexpr KeyCode kDrop[] = {KeyCode::Space, KeyCode::Return, KeyCode::DownArrow, KeyCode::PadA};
// ↓ steers the needle, so it does not poke.
constexpr KeyCode kPoke[] = {KeyCode::Space, KeyCode::Return, KeyCode::PadA};
// Not Space: a player who drops with it would take whatever panel comes up by surprise.
constexpr KeyCode kConfirm[] = {KeyCode::Return, KeyCode::PadA};
constexpr KeyCode kBack[] = {KeyCode::Escape, KeyCode::PadB};
// Escape is in kBack too, so one press answers to both actions; the caller tells them apart by
// whether a panel is open.
constexpr KeyCode kSettings[] = {KeyCode::Escape, KeyCode::PadStart};
constexpr KeyCode kBomb[] = {KeyCode::B, KeyCode::PadX};
constexpr KeyCode kNeedle[] = {KeyCode::N, KeyCode::PadY};
constexpr KeyCode kTab[] = {KeyCode::Tab};

bool Shift(const engine::Keys& keys) {
    return keys.GetKey(KeyCode::LeftShift) || keys.GetKey(KeyCode::RightShift);
}

// Scales the magnitude and then restores the sign: 0.625 gives (0.625 - 0.25) / 0.75 = 0.5, and -1
// stays -1.
float Stick(float v) {
    const float a = std::abs(v);
    if (a < ControlMap::kStickDeadZone)
        return 0;
    // From the edge of the dead zone, so a slight push steers slightly.
    return std::copysign((a - ControlMap::kStickDeadZone) / (1 - ControlMap::kStickDeadZone), v);
}

}  // namespace

// The span views a constant table of static lifetime, so it stays valid after the return.
std::span<const KeyCode> ControlMap::KeysOf(GameAction action) {
    switch (action) {
        case GameAction::Left:
            return kLeft;
        case GameAction::Right:
            return kRight;
        case GameAction::Up:
            return kUp;
        case GameAction::Down:
            return kDown;
        case GameAction::Drop:
            return kDrop;
        case GameAction::Poke:
            return kPoke;
        case GameAction::Confirm:
            return kConfirm;
        case GameAction::Back:
            return kBack;
        case GameAction::Settings:
            return kSettings;
        case GameAction::Bomb:
            return kBomb;
        case GameAction::Needle:
            return kNeedle;
        // Both share Tab; only Pressed looks at Shift, so Held answers the same for either.
        case GameAction::FocusNext:
        case GameAction::FocusPrevious:
            return kTab;
        case GameAction::Count:
            break;
    }
    // An empty list matches no key, so Pressed and Held give false for Count.
    return {};
}

bool ControlMap::Pressed(const engine::Keys& keys, GameAction action) {
    const auto list = KeysOf(action);
    const bool any =
        std::any_of(list.begin(), list.end(), [&](KeyCode k) { return keys.GetKeyDown(k); });
    if (action == GameAction::FocusNext)
        return any && !Shift(keys);
    if (action == GameAction::FocusPrevious)
        return any && Shift(keys);
    return any;
}

bool ControlMap::Held(const engine::Keys& keys, GameAction action) {
    const auto list = KeysOf(action);
    return std::any_of(list.begin(), list.end(), [&](KeyCode k) { return keys.GetKey(k); });
}

engine::Vector2 ControlMap::Steer(const engine::Keys& keys) {
    auto axis = [&](GameAction minus, GameAction plus, engine::KeyAxis stick) {
        // Opposite keys held together cancel to 0, which leaves the axis to the stick; otherwise a
        // key overrides it.
        const float held = (Held(keys, plus) ? 1.0f : 0.0f) - (Held(keys, minus) ? 1.0f : 0.0f);
        return held != 0 ? held : Stick(keys.GetAxis(stick));
    };
    return {axis(GameAction::Left, GameAction::Right, engine::KeyAxis::Horizontal),
            axis(GameAction::Down, GameAction::Up, engine::KeyAxis::Vertical)};
}
