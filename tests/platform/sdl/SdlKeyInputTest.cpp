/*
 * Feeds hand-made SDL events to the keyboard and touch sources and checks what the engine's input
 * state then shows. HandleEvent() tells whether a source took the event, and a frame is stepped
 * before the state is read, since key presses and scrolling are reported per frame.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/Keys.h"
#include "platform/sdl/SdlKeyInput.h"
#include "platform/sdl/SdlTouchInput.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::KeyCode;

// The event is zeroed first, so fields that a case does not set hold no stray values.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

class SdlKeyInputTest : public testsupport::EngineTest {
protected:
    engine::Keys& keys() { return engine::Keys::Instance(); }
};

TEST_F(SdlKeyInputTest, KeysReachTheKeyStateButNotRepeatsAltCombinationsOrOtherKeys) {
    platform::SdlKeyInput source(keys());
    struct Case {
        const char* what;
        SDL_Event event;
        KeyCode key;
        bool down;
    };
    const Case cases[] = {
        {"an arrow", Key(SDL_KEYDOWN, SDLK_LEFT), KeyCode::LeftArrow, true},
        {"a letter", Key(SDL_KEYDOWN, SDLK_d), KeyCode::D, true},
        {"the keypad's Enter", Key(SDL_KEYDOWN, SDLK_KP_ENTER), KeyCode::Return, true},
        {"Alt+Enter belongs to the window", Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT),
         KeyCode::Return, false},
        {"a repeat is no new press", Key(SDL_KEYDOWN, SDLK_SPACE, KMOD_NONE, 1), KeyCode::Space,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(source.HandleEvent(c.event), c.down);
        StepFrames(1);
        EXPECT_EQ(keys().GetKeyDown(c.key), c.down);
        // Releasing the keys and stepping once more gives the next case a clean start. Return is
        // used twice: pressed by the keypad's Enter, then expected to stay up for Alt+Enter.
        keys().ReleaseAll();
        StepFrames(1);
    }
    EXPECT_FALSE(source.HandleEvent(Key(SDL_KEYDOWN, SDLK_F5))) << "not a key the game uses";

    // Losing the focus lets go of a held key.
    source.HandleEvent(Key(SDL_KEYDOWN, SDLK_RIGHT));
    StepFrames(1);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_TRUE(source.HandleEvent(focus));
    StepFrames(1);
    // GetKey() is asked, not GetKeyDown(), which would be false a frame after the press even if
    // the key were still held.
    EXPECT_FALSE(keys().GetKey(KeyCode::RightArrow));
}

TEST_F(SdlKeyInputTest, TheWheelScrollsWhereTheMouseIsInDrawablePixelsFromBelow) {
    engine::Input& input = engine::Input::Instance();
    platform::SdlTouchInput touch(input);
    touch.SetSizes(540, 960, 1080, 1920);  // a display with two pixels a point
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.mouseX = 100;
    e.wheel.mouseY = 200;
    e.wheel.preciseY = -1;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling: the content follows
    EXPECT_TRUE(touch.HandleEvent(e));
    StepFrames(1);
    // Two pixels a point turn the mouse's (100, 200) into (200, 400), and counting from the bottom
    // makes y 1920 - 400 = 1520.
    EXPECT_EQ(input.scrollPosition(), engine::Vector2(200, 1920 - 400));
    EXPECT_EQ(input.scrollDelta(), engine::Vector2(0, 1)) << "told as the usual direction";
}

}  // namespace
