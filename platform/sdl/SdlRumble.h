#pragma once

#include "engine/device/RumbleBackend.h"

struct _SDL_GameController;

namespace platform {

// Rumbles the first connected game controller through SDL. A controller plugged in later is
// picked up at the next pulse; one pulled out is let go.
class SdlRumble : public engine::RumbleBackend {
public:
    SdlRumble();
    ~SdlRumble() override;
    SdlRumble(const SdlRumble&) = delete;
    SdlRumble& operator=(const SdlRumble&) = delete;

    bool Connected() override;
    void Rumble(float lowFrequency, float highFrequency, int milliseconds) override;

private:
    bool subsystem_ = false;
    _SDL_GameController* controller_ = nullptr;
};

}  // namespace platform
