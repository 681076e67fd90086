/*
 * Checks how finger and wheel events become the touch list that a frame sees. A test feeds events
 * to Input, steps a frame with Frame() and compares the resulting list as short text such as "0:B
 * 1:S". Events sent between two steps are combined or spread over later frames, so that each touch
 * is seen to begin and to end. The last test drives the same path through ScriptedTouches, which
 * plays queued steps frame by frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "platform/headless/ScriptedTouches.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Input;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;

// "id:phase" for every touch in list order, e.g. "0:B 1:S".
std::string Listing(const Input& input) {
    std::string out;
    for (const Touch& t : input.touches()) {
        if (!out.empty())
            out += ' ';
        // The four named phases get their letter; whatever remains, which is a cancelled touch,
        // falls through to "C".
        const char* p = t.phase == TouchPhase::Began        ? "B"
                        : t.phase == TouchPhase::Moved      ? "M"
                        : t.phase == TouchPhase::Stationary ? "S"
                        : t.phase == TouchPhase::Ended      ? "E"
                                                            : "C";
        out += std::to_string(t.fingerId) + ":" + p;
    }
    return out;
}

class InputTest : public testsupport::EngineTest {
protected:
    // Looks the instance up on each use instead of keeping a reference, which matters for the test
    // that calls Restart().
    Input& input() { return Input::Instance(); }
    // Steps one frame and returns the list as that frame saw it.
    std::string Frame() {
        // The step comes first: events sent since the last frame reach the list only when a frame
        // runs.
        StepFrames(1);
        return Listing(input());
    }
};

TEST_F(InputTest, OneFingerGoesThroughItsPhasesWithDeltasSinceThePreviousFrame) {
    input().PressFinger(0, {100, 200});
    EXPECT_EQ(Frame(), "0:B");
    EXPECT_EQ(input().GetTouch(0).position, Vector2(100, 200));
    EXPECT_EQ(input().GetTouch(0).deltaPosition, Vector2(0));
    EXPECT_EQ(Frame(), "0:S");
    // Two moves before one frame: x goes from 100 to 110 and then to 115, y from 200 to 195. The
    // frame shows one Moved touch with the sum, (15, -5).
    input().MoveFinger(0, {110, 195});
    input().MoveFingerBy(0, {5, 0});
    EXPECT_EQ(Frame(), "0:M");
    EXPECT_EQ(input().GetTouch(0).position, Vector2(115, 195));
    EXPECT_EQ(input().GetTouch(0).deltaPosition, Vector2(15, -5)) << "both moves add up";
    EXPECT_EQ(Frame(), "0:S");
    EXPECT_EQ(input().GetTouch(0).deltaPosition, Vector2(0));
    // The release carries a position of its own. The step from x 115 to 120 arrives as the delta
    // of the ended touch instead of being dropped.
    input().ReleaseFinger(0, {120, 195});
    EXPECT_EQ(Frame(), "0:E");
    EXPECT_EQ(input().GetTouch(0).deltaPosition, Vector2(5, 0));
    EXPECT_EQ(Frame(), "") << "an ended touch is gone the frame after";
    EXPECT_EQ(input().touchCount(), 0);
}

TEST_F(InputTest, TwoFingersKeepTheirOwnPhasesInTheOrderTheyBegan) {
    input().PressFinger(0, {10, 10});
    EXPECT_EQ(Frame(), "0:B");
    input().PressFinger(1, {500, 500});
    input().MoveFinger(0, {20, 10});
    EXPECT_EQ(Frame(), "0:M 1:B");
    input().MoveFinger(1, {480, 520});
    EXPECT_EQ(Frame(), "0:S 1:M");
    EXPECT_EQ(input().GetTouch(1).deltaPosition, Vector2(-20, 20));
    input().ReleaseFinger(0);
    EXPECT_EQ(Frame(), "0:E 1:S");
    EXPECT_EQ(Frame(), "1:S");
    // The id is the same as before, but this is a new touch: its place follows the time it began,
    // not the finger number.
    input().PressFinger(0, {30, 30});
    EXPECT_EQ(Frame(), "1:S 0:B") << "a new touch goes to the end of the list";
    input().CancelAll();
    EXPECT_EQ(Frame(), "1:C 0:C");
    EXPECT_EQ(Frame(), "");
}

TEST_F(InputTest, PressesAndReleasesWithinOneFrameAreNotLost) {
    struct Case {
        const char* name;
        std::vector<const char*> events;  // p = press, m = move, r = release, all in one frame
        std::vector<std::string> frames;
    };
    // A press and its release never share a frame: the release waits for the next one, and a
    // second press waits until the first touch has been shown as ended. In the slide, the move
    // gets no frame of its own between B and E.
    const std::vector<Case> cases = {
        {"tap", {"p", "r"}, {"0:B", "0:E", ""}},
        {"tap with a slide", {"p", "m", "r"}, {"0:B", "0:E", ""}},
        {"double tap", {"p", "r", "p", "r"}, {"0:B", "0:E", "0:B", "0:E", ""}},
        {"tap, then held", {"p", "r", "p"}, {"0:B", "0:E", "0:B", "0:S"}},
    };
    for (const Case& c : cases) {
        // The last case leaves a finger down, so each case needs a fresh start to keep touches
        // from leaking into the next.
        Restart();
        // Each event moves x on by 10, which gives each its own position. In the last case the
        // events lie at 110, 120 and 130, so the held finger must end at 130.
        float x = 100;
        for (const char* e : c.events) {
            x += 10;
            if (*e == 'p')
                input().PressFinger(0, {x, 50});
            if (*e == 'm')
                input().MoveFinger(0, {x, 50});
            if (*e == 'r')
                input().ReleaseFinger(0, {x, 50});
        }
        for (std::size_t i = 0; i < c.frames.size(); ++i)
            EXPECT_EQ(Frame(), c.frames[i]) << c.name << ", frame " << i;
    }
    // Where a held finger ends up: the last press of the double press, not the first.
    EXPECT_EQ(input().GetTouch(0).position, Vector2(130, 50));
}

TEST_F(InputTest, ACancelledTouchEndsWithoutAReleaseAndTheFingerCanComeBackAtOnce) {
    input().PressFinger(0, {10, 10});
    input().PressFinger(1, {20, 20});
    EXPECT_EQ(Frame(), "0:B 1:B");
    input().CancelFinger(1);
    EXPECT_EQ(Frame(), "0:S 1:C") << "only that finger";
    EXPECT_EQ(Frame(), "0:S");

    // Cancelled, touched again and lifted before a frame ran: each shows in its own frame.
    input().CancelFinger(0);
    input().PressFinger(0, {30, 30});
    Vector2 at{0};
    // FingerPosition() already knows the new press although no frame has run, while the touch list
    // still has the cancel to show first.
    EXPECT_TRUE(input().FingerPosition(0, at)) << "down again, as far as a source can tell";
    EXPECT_EQ(at, Vector2(30, 30));
    input().ReleaseFinger(0, {30, 30});
    EXPECT_EQ(Frame(), "0:C");
    EXPECT_EQ(Frame(), "0:B");
    EXPECT_EQ(Frame(), "0:E");
    EXPECT_EQ(Frame(), "");

    // A touch cancelled in the frame it begins is still seen to begin.
    input().PressFinger(2, {40, 40});
    // Begin and cancel are spread over two frames, in the same way as a press and release within
    // one frame.
    input().CancelFinger(2);
    EXPECT_EQ(Frame(), "2:B");
    EXPECT_EQ(Frame(), "2:C");
    input().CancelFinger(7);  // nothing there
    EXPECT_EQ(Frame(), "");
}

TEST_F(InputTest, TheWheelIsReadForOneFrameWhereItTurned) {
    // Two turns in one frame: the amounts add up to 1 + 2 = 3, while the position is that of the
    // later turn.
    input().ScrollWheel({100, 200}, {0, 1});
    input().ScrollWheel({110, 210}, {0, 2});
    StepFrames(1);
    EXPECT_EQ(input().scrollDelta(), Vector2(0, 3)) << "the frame's turns add up";
    EXPECT_EQ(input().scrollPosition(), Vector2(110, 210));
    StepFrames(1);
    EXPECT_EQ(input().scrollDelta(), Vector2(0));
}

TEST_F(InputTest, AskingForATouchThatIsNotThereIsLoggedAndSafe) {
    // A missing index, negative ones included, yields a placeholder touch with phase Ended and
    // finger -1, so a caller that does not check first does not take it for a live finger.
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input().GetTouch(-3).fingerId, -1);
    EXPECT_TRUE(log().Contains("GetTouch"));
    Vector2 at{0};
    EXPECT_FALSE(input().FingerPosition(7, at));
    input().ReleaseFinger(7);  // never pressed: nothing happens
    EXPECT_EQ(Frame(), "");
}

TEST_F(InputTest, ScriptedTouchesPlayOneStepPerFrame) {
    auto& touches = platform::ScriptedTouches::Instance();
    // Only queues the steps; each Frame() below plays one. The finger goes from (540, 900) by 30
    // in x and -10 in y to (570, 890).
    touches.PressAt(0, {540, 900}).MoveBy(0, {30, 0}).Hold(0, 1).MoveBy(0, {0, -10}).Release(0);
    EXPECT_EQ(Frame(), "0:B");
    EXPECT_EQ(Frame(), "0:M");
    EXPECT_EQ(input().GetTouch(0).deltaPosition, Vector2(30, 0));
    EXPECT_EQ(Frame(), "0:S") << "held for a frame";
    EXPECT_EQ(Frame(), "0:M");
    EXPECT_EQ(input().GetTouch(0).position, Vector2(570, 890));
    // The script is busy while the release is still queued. It turns idle once that has been
    // played, even though the ended touch is still in the list.
    EXPECT_FALSE(touches.Idle());
    EXPECT_EQ(Frame(), "0:E");
    EXPECT_TRUE(touches.Idle());

    // A drag: equal steps along the path, a second finger scripted alongside.
    const Vector2 path[] = {{100, 100}, {200, 100}, {200, 300}};
    // The path has two legs of two moves each, which gives the four "0:M" frames between the press
    // and the release.
    touches.Drag(0, path, 2);
    // The hold before any press works as a delay: finger 1 waits two frames and begins in the
    // third, beside the drag.
    touches.Hold(1, 2).Tap(1, {800, 800});
    std::vector<std::string> frames;
    Vector2 moved{0};
    while (!touches.Idle()) {
        frames.push_back(Frame());
        // Finger 0 began first and so stays at index 0 throughout. Its deltas must sum to the
        // path's end minus its start: (200, 300) - (100, 100) = (100, 200).
        if (input().touchCount() > 0)
            moved += input().GetTouch(0).deltaPosition;
    }
    // One frame beyond the script, since the loop stops while the ended touch is still listed.
    frames.push_back(Frame());
    EXPECT_EQ(frames,
              (std::vector<std::string>{"0:B", "0:M", "0:M 1:B", "0:M 1:E", "0:M", "0:E", ""}))
        << "the list empties a frame after the last ended touch";
    EXPECT_EQ(moved, Vector2(100, 200));
}

}  // namespace
