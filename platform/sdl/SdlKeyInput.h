#pragma once

#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace engine {
class Keys;
}

namespace platform {

// Turns SDL's keyboard and game controller events into the engine's key state. Every controller
// SDL knows as a game controller is opened when it is plugged in (or found at start) and let go
// when it is pulled out; its buttons and left stick count as one pad. Key repeats are ignored
// (the game times held keys itself), and so are keys pressed with Alt, which belong to the
// window (Alt+Enter). Losing the window's focus lets go of everything.
class SdlKeyInput {
public:
    explicit SdlKeyInput(engine::Keys& keys);
    ~SdlKeyInput();
    SdlKeyInput(const SdlKeyInput&) = delete;
    SdlKeyInput& operator=(const SdlKeyInput&) = delete;

    // Returns true when the event changed the key state.
    bool HandleEvent(const SDL_Event& event);

private:
    void Open(int deviceIndex);
    void Close(int instanceId);

    engine::Keys& keys_;
    bool subsystem_ = false;
    std::vector<_SDL_GameController*> controllers_;
};

}  // namespace platform
