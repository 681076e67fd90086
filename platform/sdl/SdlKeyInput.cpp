/*
 * Translates SDL events into calls on a shared engine::Keys object, which holds the resulting key
 * and axis state. SdlPlatform's Dispatch feeds events to HandleEvent, which maps key and button
 * codes through small lookup functions and scales stick motion before passing it on. Device events
 * go to Open and Close instead, which keep the list of open controllers that the destructor
 * closes. The constructor must have started SDL's controller subsystem for Open to do anything,
 * while keyboard handling does not depend on it.
 */
#include "platform/sdl/SdlKeyInput.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Keys.h"

namespace platform {

using engine::KeyCode;

namespace {

// KeyCode::Count stands for "no such key here": HandleEvent tests for it before touching Keys, so
// it must never be passed on as a real key. Return and keypad Enter share one code, so the game
// cannot tell them apart.
KeyCode FromKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_a:
            return KeyCode::A;
        case SDLK_d:
            return KeyCode::D;
        case SDLK_b:
            return KeyCode::B;
        case SDLK_n:
            return KeyCode::N;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        default:
            return KeyCode::Count;
    }
}

// Uses the same KeyCode::Count marker as FromKey for buttons without a mapping.
KeyCode FromButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return KeyCode::PadA;
        case SDL_CONTROLLER_BUTTON_B:
            return KeyCode::PadB;
        case SDL_CONTROLLER_BUTTON_X:
            return KeyCode::PadX;
        case SDL_CONTROLLER_BUTTON_Y:
            return KeyCode::PadY;
        case SDL_CONTROLLER_BUTTON_START:
            return KeyCode::PadStart;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyCode::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyCode::PadRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KeyCode::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KeyCode::PadDown;
        default:
            return KeyCode::Count;
    }
}

// Sint16 reaches one step further down than up: -32768 / 32767 is slightly below -1, and the clamp
// brings it back to -1. No dead zone is applied, so a raw 327 comes out as about 0.01.
float FromAxis(Sint16 value) {
    return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

SdlKeyInput::SdlKeyInput(engine::Keys& keys) : keys_(keys) {
    // Remembered so that the destructor quits the subsystem only if this start succeeded, keeping
    // SDL's reference count balanced.
    subsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!subsystem_) {
        engine::Log::Warning(std::string("input: no game controller support: ") + SDL_GetError());
        return;
    }
    // Controllers already plugged in arrive as device-added events at the first pump.
}

SdlKeyInput::~SdlKeyInput() {
    // Controllers are closed before the subsystem they belong to is shut down.
    for (SDL_GameController* c : controllers_)
        SDL_GameControllerClose(c);
    if (subsystem_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Takes a device index, which can shift as devices come and go; the instance id looked up below
// stays with one connection, so duplicates are detected by that.
void SdlKeyInput::Open(int deviceIndex) {
    if (!subsystem_ || !SDL_IsGameController(deviceIndex))
        return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* c : controllers_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id)
            return;  // already open (found at start and announced too)
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        engine::Log::Warning(std::string("input: cannot open a game controller: ") +
                             SDL_GetError());
        return;
    }
    controllers_.push_back(c);
    // SDL may have no name for the controller and return null, which must not reach the string
    // concatenation.
    const char* name = SDL_GameControllerName(c);
    engine::Log::Info(std::string("input: playing with ") + (name ? name : "a game controller"));
}

// Takes an instance id, unlike Open, because that is what SDL's removal event carries. An id that
// matches no open controller leaves the key state alone.
void SdlKeyInput::Close(int instanceId) {
    const auto it = std::find_if(controllers_.begin(), controllers_.end(), [&](auto* c) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == instanceId;
    });
    if (it == controllers_.end())
        return;
    SDL_GameControllerClose(*it);
    controllers_.erase(it);
    // Whatever that pad held down is let go, so nothing stays pressed for good.
    keys_.ReleaseAll();
    engine::Log::Info("input: a game controller was pulled out");
}

bool SdlKeyInput::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const KeyCode key = FromKey(e.key.keysym.sym);
            if (key == KeyCode::Count)
                return false;
            // Releases are handled before the repeat and Alt checks: if Left is pressed, then Alt,
            // then Left is let go, the release must still get through or Left would stay down.
            if (e.type == SDL_KEYUP) {
                keys_.ReleaseKey(key);
                return true;
            }
            if (e.key.repeat || (e.key.keysym.mod & KMOD_ALT))
                return false;
            keys_.PressKey(key);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            Open(e.cdevice.which);
            return false;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(e.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const KeyCode key = FromButton(e.cbutton.button);
            if (key == KeyCode::Count)
                return false;
            if (e.type == SDL_CONTROLLERBUTTONDOWN)
                keys_.PressKey(key);
            else
                keys_.ReleaseKey(key);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            // Only the left stick is read. Pushed fully up it reports -32768, FromAxis gives -1,
            // and the sign change makes Vertical +1.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                keys_.SetAxis(engine::KeyAxis::Horizontal, FromAxis(e.caxis.value));
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                // SDL counts down as positive; the game counts up.
                keys_.SetAxis(engine::KeyAxis::Vertical, -FromAxis(e.caxis.value));
            } else {
                return false;
            }
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST)
                return false;
            keys_.ReleaseAll();
            return true;
        default:
            return false;
    }
}

}  // namespace platform
