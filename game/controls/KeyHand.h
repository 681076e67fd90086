#pragma once

#include "engine/core/MathTypes.h"

// The finger that the keyboard and the controller play with: it goes into the engine's touch
// list as a person's finger does, so the game cannot tell it from one, and everything a touch
// must pass (the release test, the touch that begins on the interface, the live flag) holds for
// it too. It is one finger: a tap while it is down first takes it off the screen (cancelled, so
// it neither drops nor pokes) and touches again a frame later, as a person's one hand would.
class KeyHand {
public:
    // Beyond the ids a window's mouse and touch screen give their fingers, and the bot's.
    static constexpr int kFinger = 20;

    bool down() const { return down_; }
    // Puts the finger down at a window point (pixels, origin bottom-left).
    void Touch(const engine::Vector2& at);
    // Drags it; the travel is sent once the touch has begun, so none of it is lost. A drag
    // keeps a finger that was to be taken off on the screen; one that is to lift stays still.
    void MoveBy(const engine::Vector2& pixels);
    // Lifts it where it is, a release as a finger's, once its travel has all been seen.
    void Lift();
    // Takes it off without a release (neither a drop nor a poke), once its travel has been seen.
    void Cancel();
    // Down and up at a point (a button's middle), lifted in the frame after it began; a finger
    // still down is taken off first, at once.
    void Tap(const engine::Vector2& at);

    // Once a frame: hands on the travel gathered while the touch was only beginning, ends the
    // touch when asked to and its travel has shown, and finds out when something else (the
    // window losing focus) ended the touch.
    void Step();

private:
    enum class End { None, Lift, Cancel };
    void EndNow(End how);

    bool down_ = false;
    End ending_ = End::None;
    engine::Vector2 travel_{0};
};
