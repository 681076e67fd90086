#include "game/controls/KeyHand.h"

#include "engine/input/Input.h"

void KeyHand::Touch(const engine::Vector2& at) {
    if (down_)
        Cancel();
    engine::Input::Instance().PressFinger(kFinger, at);
    down_ = true;
    travel_ = engine::Vector2(0);
}

void KeyHand::MoveBy(const engine::Vector2& pixels) {
    if (down_)
        travel_ += pixels;
}

void KeyHand::Lift() {
    if (!down_)
        return;
    Step();
    engine::Input::Instance().ReleaseFinger(kFinger);
    down_ = false;
    travel_ = engine::Vector2(0);
}

void KeyHand::Cancel() {
    if (!down_)
        return;
    engine::Input::Instance().CancelFinger(kFinger);
    down_ = false;
    travel_ = engine::Vector2(0);
}

void KeyHand::Tap(const engine::Vector2& at) {
    Cancel();
    engine::Input& input = engine::Input::Instance();
    // The input step holds each event until the finger's earlier ones have shown, so the press
    // begins after the cancel and the release ends after the press.
    input.PressFinger(kFinger, at);
    input.ReleaseFinger(kFinger, at);
}

void KeyHand::Step() {
    engine::Vector2 at{0};
    // Something else ended the touch (the window lost focus): the hand is up again.
    if (down_ && !engine::Input::Instance().FingerPosition(kFinger, at))
        down_ = false;
    if (!down_ || travel_ == engine::Vector2(0))
        return;
    // A move in the frame a touch begins only places it; the travel waits for the next one.
    for (const engine::Touch& t : engine::Input::Instance().touches()) {
        if (t.fingerId == kFinger && t.phase != engine::TouchPhase::Began) {
            engine::Input::Instance().MoveFingerBy(kFinger, travel_);
            travel_ = engine::Vector2(0);
            return;
        }
    }
}
