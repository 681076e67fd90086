/*
 * Feeds hand-made SDL events to the touch translator and reads the result back from the engine's
 * shared Input. HandleEvent tells by its return value whether it took an event, and the touch
 * shows up in Input after the next StepFrames. Expected positions are in drawable pixels with y
 * pointing up, while SDL gives window points or fractions with y pointing down.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "platform/sdl/SdlTouchInput.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;

// The value of which tells a real mouse from the one SDL makes up out of touches,
// SDL_TOUCH_MOUSEID.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, not as points. The default device
// is just an id that differs from SDL_MOUSE_TOUCHID.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class SdlTouchInputTest : public testsupport::EngineTest {
protected:
    SdlTouchInputTest() : sdl(Input::Instance()) {
        // A window of 540 x 960 points on a screen with two pixels per point.
        sdl.SetSizes(540, 960, 1080, 1920);
    }
    Input& input() { return Input::Instance(); }
    platform::SdlTouchInput sdl;
};

TEST_F(SdlTouchInputTest, TheLeftMouseButtonIsFingerZeroInPixelsFromTheBottomLeft) {
    EXPECT_TRUE(sdl.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 60)));
    StepFrames(1);
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().GetTouch(0).fingerId, 0);
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Began);
    // Two pixels per point: x is 100 * 2 = 200, and 60 points from the top are 120 pixels, so y is
    // 1800 from the bottom.
    EXPECT_EQ(input().GetTouch(0).position, Vector2(200, 1920 - 120));
    EXPECT_TRUE(sdl.HandleEvent(MouseMotion(110, 50)));
    StepFrames(1);
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Moved);
    // The mouse went 10 points right and 10 up, and up counts as positive here.
    EXPECT_EQ(input().GetTouch(0).deltaPosition, Vector2(20, 20));
    EXPECT_TRUE(sdl.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 110, 50)));
    StepFrames(1);
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Ended);

    // Hovering, other buttons and mouse events made up from touches are not touches.
    EXPECT_FALSE(sdl.HandleEvent(MouseMotion(200, 200)));
    EXPECT_FALSE(sdl.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT)));
    EXPECT_FALSE(sdl.HandleEvent(
        MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
    // Enough frames for the ended touch to leave the list; a press taken by mistake would still be
    // held and counted.
    StepFrames(2);
    EXPECT_EQ(input().touchCount(), 0);
}

TEST_F(SdlTouchInputTest, TouchScreenFingersGetSmallIdsAndDrawablePixels) {
    sdl.HandleEvent(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.75f));
    sdl.HandleEvent(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
    StepFrames(1);
    ASSERT_EQ(input().touchCount(), 2);
    EXPECT_EQ(input().GetTouch(0).fingerId, 0);
    // 0.25 * 1080 = 270, and (1 - 0.75) * 1920 = 480.
    EXPECT_EQ(input().GetTouch(0).position, Vector2(270, 480));
    EXPECT_EQ(input().GetTouch(1).fingerId, 1);

    // The mouse takes the lowest free id while finger 0 is held by a real finger.
    sdl.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0));
    // Up by a tenth of the height, 0.1 * 1920 = 192 pixels, which is the delta expected below.
    sdl.HandleEvent(Finger(SDL_FINGERMOTION, 42, 0.5f, 0.4f));
    // Lifted after the mouse came down, so id 0 was still taken at that moment and the mouse got
    // 2.
    sdl.HandleEvent(Finger(SDL_FINGERUP, 9001, 0.25f, 0.75f));
    // SDL_MOUSE_TOUCHID marks touches SDL makes up from the mouse; taking them would count one
    // press twice.
    EXPECT_FALSE(sdl.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)));
    StepFrames(1);
    ASSERT_EQ(input().touchCount(), 3);
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input().GetTouch(1).deltaPosition, Vector2(0, 192));
    EXPECT_EQ(input().GetTouch(2).fingerId, 2);
    EXPECT_EQ(input().GetTouch(2).position, Vector2(0, 1920));

    // A finger that comes down again reuses a freed id.
    sdl.HandleEvent(Finger(SDL_FINGERDOWN, 77, 0.9f, 0.9f));
    StepFrames(1);
    // The newest touch is last in the list. Ids 1 and 2 are still held by finger 42 and the mouse,
    // so 0 is the lowest free one.
    EXPECT_EQ(input().GetTouch(input().touchCount() - 1).fingerId, 0);

    // Losing the focus ends every touch.
    EXPECT_TRUE(sdl.HandleEvent([] {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        return e;
    }()));
    StepFrames(1);
    for (const engine::Touch& t : input().touches())
        EXPECT_EQ(t.phase, TouchPhase::Canceled);
    // Canceled touches are reported for one frame and are gone in the next.
    StepFrames(1);
    EXPECT_EQ(input().touchCount(), 0);
    // Finger 42 no longer has an id, so its late release is refused.
    EXPECT_FALSE(sdl.HandleEvent(Finger(SDL_FINGERUP, 42, 0.5f, 0.4f)))
        << "forgotten with the focus";
}

}  // namespace
