/*
 * Turns queued key changes into held, down and up flags that hold still for a frame. Sources
 * append to queue_; Pump clears the last frame's down and up flags, then applies deferred_ before
 * queue_. Axes bypass the queue, so the last value set before the frame wins.
 */
#include "engine/input/Keys.h"

#include <algorithm>

#include "engine/run/Runtime.h"

namespace engine {

Keys::Keys(Runtime& runtime) {
    queue_.reserve(64);
    working_.reserve(64);
    deferred_.reserve(16);
    runtime.AddHook(
        FramePhase::Input, [this] { Pump(); }, -100);
}

Keys& Keys::Instance() {
    return Runtime::Current().Get<Keys>();
}

void Keys::PressKey(KeyCode key) {
    // Count is no key and would index one past the end of state_.
    if (key != KeyCode::Count)
        queue_.push_back({key, true});
}

void Keys::ReleaseKey(KeyCode key) {
    if (key != KeyCode::Count)
        queue_.push_back({key, false});
}

void Keys::SetAxis(KeyAxis axis, float value) {
    if (axis != KeyAxis::Count)
        pendingAxes_[static_cast<std::size_t>(axis)] = std::clamp(value, -1.0f, 1.0f);
}

void Keys::ReleaseAll() {
    // Keys not held are released too, since their press may still be queued.
    for (std::size_t i = 0; i < state_.size(); ++i)
        ReleaseKey(static_cast<KeyCode>(i));
    pendingAxes_.fill(0);
}

void Keys::Pump() {
    for (State& s : state_)
        s.down = s.up = false;
    anyDown_ = false;
    // The pending values are not cleared, so an axis keeps its value until it is set again.
    axes_ = pendingAxes_;
    working_.clear();
    working_.insert(working_.end(), deferred_.begin(), deferred_.end());
    working_.insert(working_.end(), queue_.begin(), queue_.end());
    deferred_.clear();
    queue_.clear();
    // Press, release, press of one key between two frames reads as down, up, down over three
    // frames. A press of a held key or a release of one not held changes nothing.
    for (const Event& e : working_) {
        State& s = state_[Index(e.key)];
        const bool waiting = std::any_of(deferred_.begin(), deferred_.end(),
                                         [&](const Event& d) { return d.key == e.key; });
        // One change of a key a frame, so that a quick tap is down in one frame and up in the
        // next; whatever comes after waits, in order.
        if (waiting || s.down || s.up) {
            deferred_.push_back(e);
        } else if (e.press && !s.held) {
            s.held = s.down = anyDown_ = true;
        } else if (!e.press && s.held) {
            s.held = false;
            s.up = true;
        }
    }
}

}  // namespace engine
