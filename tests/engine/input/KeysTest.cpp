/*
 * Checks how key events sent between frames turn into the held, down and up state that a frame
 * shows. Each test feeds the shared Keys instance, steps frames through the fixture and reads the
 * state back. Frame() steps before it reads, so each call uses up one frame and the order of the
 * expectations is the timeline.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Keys.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::KeyCode;
using engine::Keys;

class KeysTest : public testsupport::EngineTest {
protected:
    Keys& keys() { return Keys::Instance(); }
    // "held down up" of a key as the next frame sees it, e.g. "1 1 0".
    std::string Frame(KeyCode key) {
        StepFrames(1);
        return std::to_string(keys().GetKey(key)) + " " + std::to_string(keys().GetKeyDown(key)) +
               " " + std::to_string(keys().GetKeyUp(key));
    }
};

TEST_F(KeysTest, APressIsDownForOneFrameHeldUntilItsReleaseAndUpForOne) {
    keys().PressKey(KeyCode::Space);
    EXPECT_EQ(Frame(KeyCode::Space), "1 1 0");
    // Reads the frame that Frame() has just stepped to, with no step of its own.
    EXPECT_TRUE(keys().anyKeyDown());
    EXPECT_EQ(Frame(KeyCode::Space), "1 0 0");
    EXPECT_FALSE(keys().anyKeyDown());
    keys().PressKey(KeyCode::Space);  // a repeat while held is no new press
    EXPECT_EQ(Frame(KeyCode::Space), "1 0 0");
    keys().ReleaseKey(KeyCode::Space);
    // One release ends the hold although the key was pressed twice.
    EXPECT_EQ(Frame(KeyCode::Space), "0 0 1");
    EXPECT_EQ(Frame(KeyCode::Space), "0 0 0");
    EXPECT_EQ(Frame(KeyCode::Return), "0 0 0") << "other keys untouched";
}

TEST_F(KeysTest, ATapBetweenTwoFramesIsStillSeen) {
    // Down and up again, and down and up once more, before a frame ran.
    for (int i = 0; i < 2; ++i) {
        keys().PressKey(KeyCode::B);
        keys().ReleaseKey(KeyCode::B);
    }
    // The four waiting events are spread over four frames, one change each, so the key reads as
    // held here although it was released before the frame ran.
    EXPECT_EQ(Frame(KeyCode::B), "1 1 0");
    EXPECT_EQ(Frame(KeyCode::B), "0 0 1");
    EXPECT_EQ(Frame(KeyCode::B), "1 1 0") << "the second tap follows";
    EXPECT_EQ(Frame(KeyCode::B), "0 0 1");
    EXPECT_EQ(Frame(KeyCode::B), "0 0 0");
}

TEST_F(KeysTest, ReleaseAllLetsGoOfKeysAndSticks) {
    keys().PressKey(KeyCode::LeftArrow);
    keys().PressKey(KeyCode::PadA);
    keys().SetAxis(engine::KeyAxis::Horizontal, 7);
    StepFrames(1);
    EXPECT_FLOAT_EQ(keys().GetAxis(engine::KeyAxis::Horizontal), 1) << "clamped";
    // No release or axis event follows, so the up edge and the zero axis below come from this call
    // alone.
    keys().ReleaseAll();
    StepFrames(1);
    EXPECT_FALSE(keys().GetKey(KeyCode::LeftArrow));
    EXPECT_TRUE(keys().GetKeyUp(KeyCode::PadA));
    EXPECT_FLOAT_EQ(keys().GetAxis(engine::KeyAxis::Horizontal), 0);
}

}  // namespace
