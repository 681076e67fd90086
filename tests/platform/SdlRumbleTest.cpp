#include "platform/sdl/SdlRumble.h"

#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"

namespace {

class SdlRumbleTest : public testsupport::EngineTest {};

// The test machines have no game controller: the backend says so and rumbling is harmless.
TEST_F(SdlRumbleTest, WithoutAControllerNothingRumbles) {
    platform::SdlRumble rumble;
    EXPECT_FALSE(rumble.Connected());
    rumble.Rumble(1, 1, 100);
    rumble.Rumble(-3, 7, -5);
    EXPECT_FALSE(rumble.Connected());
}

}  // namespace
