#include "platform/sdl/FramePacer.h"

#include <gtest/gtest.h>

namespace {

using platform::FramePacer;

TEST(FramePacer, RateFollowsVerticalSyncOrTheGamesTarget) {
    struct Case {
        int vSync, target, refresh, expected;
    };
    const Case cases[] = {
        {0, 60, 144, 60},  // the game's setting: no sync, 60 per second
        {1, -1, 75, 75},   // sync wanted: the display's rate, even if the driver ignores it
        {1, 30, 0, 60},    // a display that does not say its rate
        {0, -1, 60, -1},   // neither: as fast as it can
    };
    for (const Case& c : cases)
        EXPECT_EQ(FramePacer::RateFor(c.vSync, c.target, c.refresh), c.expected)
            << c.vSync << " " << c.target << " " << c.refresh;
}

TEST(FramePacer, KeepsWholePeriodsAndStartsAgainAfterAStall) {
    FramePacer p;
    const double period = 1.0 / 50;
    EXPECT_NEAR(p.WaitFor(10.0, 50), period, 1e-9) << "first frame";
    // The frame took 5 ms: sleep the rest of the period, measured from the last deadline.
    EXPECT_NEAR(p.WaitFor(10.0 + period + 0.005, 50), period - 0.005, 1e-9);
    // A frame that ran 8 ms late is not made up by a longer one later: the next sleep is short.
    EXPECT_NEAR(p.WaitFor(10.0 + 3 * period + 0.008, 50), 0, 1e-9);
    EXPECT_NEAR(p.WaitFor(10.0 + 3 * period + 0.009, 50), period - 0.009, 1e-9);
    // A long stall (a second): the schedule restarts from now.
    EXPECT_NEAR(p.WaitFor(12.0, 50), period, 1e-9);
    EXPECT_EQ(p.WaitFor(12.5, 0), 0) << "no rate: no sleep";
    EXPECT_NEAR(p.WaitFor(13.0, 50), period, 1e-9) << "and a fresh schedule after";
}

}  // namespace
