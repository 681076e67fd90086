/*
 * Holds at most one open game controller and sends rumble pulses to it. Each pulse first goes
 * through Connected, which drops a detached controller and looks for another, so no separate
 * hot-plug handling is needed.
 */
#include "platform/sdl/SdlRumble.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace platform {

SdlRumble::SdlRumble() {
    subsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!subsystem_)
        engine::Log::Warning(std::string("haptics: no game controller support: ") + SDL_GetError());
}

SdlRumble::~SdlRumble() {
    // The controller is closed before the subsystem it came from is shut down.
    if (controller_)
        SDL_GameControllerClose(controller_);
    if (subsystem_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Not a plain query: it may close a detached controller and open the first one that can be opened.
// The search is skipped while the current one is still attached.
bool SdlRumble::Connected() {
    if (!subsystem_)
        return false;
    if (controller_ && !SDL_GameControllerGetAttached(controller_)) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
    if (controller_)
        return true;
    // The window's event pump keeps the device list current; without one, look now.
    SDL_GameControllerUpdate();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i))
            continue;
        controller_ = SDL_GameControllerOpen(i);
        if (controller_) {
            const char* name = SDL_GameControllerName(controller_);
            engine::Log::Info(std::string("haptics: rumbling ") +
                              (name ? name : "a game controller"));
            break;
        }
    }
    return controller_ != nullptr;
}

void SdlRumble::Rumble(float lowFrequency, float highFrequency, int milliseconds) {
    if (!Connected())
        return;
    // Scales 0 to 1 onto SDL's 16-bit strength, dropping the fraction: 0.5 gives 32767. Values
    // outside the range are clamped first, so the conversion cannot overflow.
    auto motor = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 0xFFFF); };
    SDL_GameControllerRumble(controller_, motor(lowFrequency), motor(highFrequency),
                             static_cast<Uint32>(std::max(milliseconds, 0)));
}

}  // namespace platform
