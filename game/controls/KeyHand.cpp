#include "game/controls/KeyHand.h"

#include "engine/input/Input.h"

void KeyHand::Touch(const engine::Vector2& at) {
    if (down_)
        EndNow(End::Cancel);
    engine::Input::Instance().PressFinger(kFinger, at);
    down_ = true;
    ending_ = End::None;
    travel_ = engine::Vector2(0);
}

void KeyHand::MoveBy(const engine::Vector2& pixels) {
    // A finger on its way up moves no more.
    if (!down_ || ending_ == End::Lift)
        return;
    travel_ += pixels;
    ending_ = End::None;  // steering again before it came off
}

void KeyHand::Lift() {
    if (down_)
        ending_ = End::Lift;
}

void KeyHand::Cancel() {
    if (down_ && ending_ == End::None)
        ending_ = End::Cancel;
}

void KeyHand::Tap(const engine::Vector2& at) {
    if (down_)
        EndNow(End::Cancel);
    engine::Input& input = engine::Input::Instance();
    // The input step holds each event until the finger's earlier ones have shown, so the press
    // begins after the cancel and the release ends after the press.
    input.PressFinger(kFinger, at);
    input.ReleaseFinger(kFinger, at);
}

void KeyHand::EndNow(End how) {
    engine::Input& input = engine::Input::Instance();
    if (how == End::Lift)
        input.ReleaseFinger(kFinger);
    else
        input.CancelFinger(kFinger);
    down_ = false;
    ending_ = End::None;
    travel_ = engine::Vector2(0);
}

void KeyHand::Step() {
    engine::Input& input = engine::Input::Instance();
    engine::Vector2 at{0};
    // Something else ended the touch (the window lost focus): the hand is up again.
    if (down_ && !input.FingerPosition(kFinger, at)) {
        down_ = false;
        ending_ = End::None;
        travel_ = engine::Vector2(0);
    }
    if (!down_)
        return;
    if (travel_ != engine::Vector2(0)) {
        // A move in the frame a touch begins only places it; the travel waits for the next one.
        for (const engine::Touch& t : input.touches()) {
            if (t.fingerId == kFinger && t.phase != engine::TouchPhase::Began) {
                input.MoveFingerBy(kFinger, travel_);
                travel_ = engine::Vector2(0);
                break;
            }
        }
        // An end waits a frame more, so the game sees the last travel as a move.
        return;
    }
    if (ending_ != End::None)
        EndNow(ending_);
}
