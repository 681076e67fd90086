#pragma once

#include <array>
#include <cstdint>

#include "engine/core/MathTypes.h"

union SDL_Event;
struct SDL_Window;

namespace engine {
class Input;
}

namespace platform {

// Turns SDL pointer events into the engine's touch list. The left mouse button is finger 0
// (or the lowest free id while a real finger holds 0); touch-screen fingers get the lowest free
// small ids. Positions are drawable pixels with the origin bottom-left. Mouse events that SDL
// makes up from touches, and touches it makes up from the mouse, are ignored so that no finger
// is counted twice. Losing the window's focus ends every touch. The wheel scrolls where the
// mouse is.
class SdlTouchInput {
public:
    static constexpr int kMaxFingers = 16;

    explicit SdlTouchInput(engine::Input& input);

    // Window size in screen coordinates (what mouse events use) and drawable size in pixels.
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    // Takes the sizes from the window now and again whenever it changes size.
    void AttachWindow(SDL_Window* window);

    // Returns true when the event changed the touch list.
    bool HandleEvent(const SDL_Event& event);

private:
    struct Slot {
        bool used = false;
        bool mouse = false;
        std::int64_t device = 0;
        std::int64_t finger = 0;
    };

    engine::Vector2 FromWindow(int x, int y) const;
    engine::Vector2 FromNormalized(float x, float y) const;
    int Allocate(bool mouse, std::int64_t device, std::int64_t finger);
    int Find(std::int64_t device, std::int64_t finger) const;
    void RefreshSizes();

    engine::Input& input_;
    SDL_Window* window_ = nullptr;
    int windowWidth_ = 1;
    int windowHeight_ = 1;
    int drawableWidth_ = 1;
    int drawableHeight_ = 1;
    int mouseFinger_ = -1;
    std::array<Slot, kMaxFingers> slots_{};
};

}  // namespace platform
