#include "platform/sdl/SdlRumble.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/support/EngineTest.h"

namespace {

// A game controller made in software by SDL, plugged in and out by the test, whose motors keep
// what they were asked to do.
class SdlRumbleTest : public testsupport::EngineTest {
protected:
    using Motors = std::pair<Uint16, Uint16>;

    void PlugIn() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        desc.userdata = this;
        desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
            static_cast<SdlRumbleTest*>(self)->heard.emplace_back(low, high);
            return 0;
        };
        device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
    }
    void Unplug() {
        if (device >= 0)
            SDL_JoystickDetachVirtual(device);
        device = -1;
    }
    ~SdlRumbleTest() override { Unplug(); }

    platform::SdlRumble rumble;  // first: it starts SDL's controller support the pad needs
    int device = -1;
    std::vector<Motors> heard;
};

TEST_F(SdlRumbleTest, AControllerRumblesWithEachMotorsStrengthKeptInRange) {
    PlugIn();
    EXPECT_TRUE(rumble.Connected());
    rumble.Rumble(1, 0.5f, 100);
    rumble.Rumble(-3, 7, -5);  // out of range: the nearest strengths, no time
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[0], Motors(0xFFFF, 0x7FFF));
    EXPECT_EQ(heard[1], Motors(0, 0xFFFF));
}

// A controller pulled out is let go: nothing more reaches it.
TEST_F(SdlRumbleTest, WithoutAControllerNothingRumbles) {
    PlugIn();
    ASSERT_TRUE(rumble.Connected());
    rumble.Rumble(0.2f, 0.2f, 50);
    const std::size_t before = heard.size();
    ASSERT_GE(before, 1u);
    Unplug();
    rumble.Rumble(1, 1, 100);
    rumble.Rumble(-3, 7, -5);
    EXPECT_EQ(heard.size(), before);
    // Plugged in again, it is picked up at the next pulse.
    PlugIn();
    rumble.Rumble(1, 0, 10);
    ASSERT_GT(heard.size(), before);
    EXPECT_EQ(heard.back(), Motors(0xFFFF, 0));
}

}  // namespace
