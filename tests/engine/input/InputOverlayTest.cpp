#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Input;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;

std::string Fingers(const std::vector<Touch>& touches) {
    std::string out;
    for (const Touch& t : touches) {
        if (!out.empty())
            out += ' ';
        out += std::to_string(t.fingerId) + (t.phase == TouchPhase::Ended ? "E" : "");
    }
    return out;
}

class InputOverlayTest : public testsupport::EngineTest {};

// An overlay over the lower half of the window owns the touches that begin there.
TEST_F(InputOverlayTest, TouchesThatBeginOnTheOverlayAreItsOwnUntilTheyEnd) {
    Input& input = Input::Instance();
    input.PressFinger(0, {10, 900});  // down before the overlay came: stays the game's
    StepFrames(1);
    input.SetOverlayHitTest([](const Vector2& p) { return p.y < 480; });
    input.MoveFinger(0, {10, 100});
    input.PressFinger(1, {10, 100});
    input.PressFinger(2, {10, 700});
    StepFrames(1);
    EXPECT_EQ(Fingers(input.touches()), "0 2");
    EXPECT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(1).fingerId, 2);
    EXPECT_EQ(Fingers(input.overlayTouches()), "1");

    // Moving off the overlay does not hand the touch back; it ends where it began.
    input.SetOverlayHitTest(nullptr);
    input.MoveFinger(1, {10, 900});
    StepFrames(1);
    input.ReleaseFinger(1);
    StepFrames(1);
    EXPECT_EQ(Fingers(input.overlayTouches()), "1E");
    EXPECT_EQ(Fingers(input.touches()), "0 2");
    StepFrames(1);
    EXPECT_EQ(Fingers(input.overlayTouches()), "");

    // The same finger pressed again with no overlay is the game's.
    input.PressFinger(1, {10, 100});
    StepFrames(1);
    EXPECT_EQ(Fingers(input.touches()), "0 2 1");
}

}  // namespace
