#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace engine {

class Runtime;

// The keys and controller buttons the game can be played with, whatever the platform calls them.
enum class KeyCode {
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    A,
    D,
    B,
    N,
    Space,
    Return,
    Escape,
    Tab,
    LeftShift,
    RightShift,
    PadA,
    PadB,
    PadX,
    PadY,
    PadStart,
    PadLeft,
    PadRight,
    PadUp,
    PadDown,
    Count
};

// Analog inputs: a controller's left stick, -1 to 1, right and up positive.
enum class KeyAxis { Horizontal, Vertical, Count };

// The state of the keys and controller buttons, rebuilt at the start of every frame from what
// the sources (the window, tests) reported since the previous one, as the touch list is. A key
// changes at most once a frame: one pressed and released between two frames is down in one
// frame and up in the next, so no press is lost.
class Keys {
public:
    explicit Keys(Runtime& runtime);
    static Keys& Instance();

    bool GetKey(KeyCode key) const { return state_[Index(key)].held; }
    bool GetKeyDown(KeyCode key) const { return state_[Index(key)].down; }
    bool GetKeyUp(KeyCode key) const { return state_[Index(key)].up; }
    float GetAxis(KeyAxis axis) const { return axes_[static_cast<std::size_t>(axis)]; }
    // Whether any key or button went down this frame.
    bool anyKeyDown() const { return anyDown_; }

    // From a source, applied at the next frame's input step.
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    void SetAxis(KeyAxis axis, float value);
    // Lets go of everything (the window lost focus, a controller was pulled out).
    void ReleaseAll();

    // Applies the queued events; the runtime calls it in the input phase of each frame.
    void Pump();

private:
    struct State {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    struct Event {
        KeyCode key;
        bool press;
    };
    static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }

    std::array<State, static_cast<std::size_t>(KeyCode::Count)> state_{};
    std::array<float, static_cast<std::size_t>(KeyAxis::Count)> axes_{};
    std::array<float, static_cast<std::size_t>(KeyAxis::Count)> pendingAxes_{};
    bool anyDown_ = false;
    std::vector<Event> queue_;
    std::vector<Event> working_;
    std::vector<Event> deferred_;  // changes of keys that changed in the frame being built
};

}  // namespace engine
