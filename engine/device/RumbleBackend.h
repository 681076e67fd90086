#pragma once

namespace engine {

// Something that can shake in the player's hands: a game controller's rumble motors. The
// platform supplies it (platform/sdl); with none, haptics are only recorded.
class RumbleBackend {
public:
    virtual ~RumbleBackend() = default;
    // True while a device that can rumble is there.
    virtual bool Connected() = 0;
    // Runs the low- and high-frequency motors (0 to 1) for a time; a new call replaces the last.
    virtual void Rumble(float lowFrequency, float highFrequency, int milliseconds) = 0;
};

}  // namespace engine
