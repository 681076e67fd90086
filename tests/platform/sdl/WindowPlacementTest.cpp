/*
 * Checks how the window's first size and place are chosen from the size asked for, the box
 * remembered and the usable areas of the displays. Choose() is given all of these as plain values,
 * so no window or real display is needed. One table covers the choices, and a separate test fixes
 * the wording of the line that reports a reduced size.
 */
#include "platform/sdl/WindowPlacement.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using platform::WindowPlacement;
using Box = WindowPlacement::Box;

// A laptop screen with a panel along its top, and a second, portrait one to its right.
const std::vector<Box> kDisplays = {{0, 32, 1920, 1048}, {1920, 0, 1080, 1920}};

TEST(WindowPlacementTest, TheSizeAskedRememberedOrFittedNeverPassesTheDisplay) {
    struct Case {
        const char* name;
        int askedW, askedH;
        std::optional<Box> remembered;
        std::vector<Box> displays;
        Box place;  // x and y only when not centred
        bool centred;
        bool reducedLine;
    };
    // On the first display, nine tenths of 1048 is 943, and 943 * 9 / 16 gives 530. On the narrow
    // one, nine tenths of the height would need a width of 506, so the width is held to 360 and
    // the height follows as 640. The box past the edge moves to x = 1920 - 600 = 1320 and y = 32 +
    // 1048 - 700 = 380. The box from the missing display shrinks to the first one's height, 1048,
    // and its width to 1080 * 1048 / 1900, cut to 595.
    const Case cases[] = {
        {"first start: 9:16 at nine tenths of the usable height",
         0,
         0,
         {},
         kDisplays,
         {0, 0, 530, 943},
         true,
         false},
        {"first start on a short wide display",
         0,
         0,
         {},
         {{0, 0, 1366, 720}},
         {0, 0, 365, 648},
         true,
         false},
        {"first start on a narrow display: the width limits",
         0,
         0,
         {},
         {{0, 0, 400, 1000}},
         {0, 0, 360, 640},
         true,
         false},
        {"asked, fits", 1280, 720, {}, kDisplays, {0, 0, 1280, 720}, true, false},
        {"asked beyond the display: reduced keeping its shape, with a line",
         8192,
         8192,
         {},
         kDisplays,
         {0, 0, 1048, 1048},
         true,
         true},
        {"asked wins over remembered, the place is kept",
         900,
         700,
         Box{100, 100, 540, 960},
         kDisplays,
         {100, 100, 900, 700},
         false,
         false},
        {"remembered on the second display",
         0,
         0,
         Box{2000, 300, 600, 1000},
         kDisplays,
         {2000, 300, 600, 1000},
         false,
         false},
        {"remembered past the edge: pulled back inside",
         0,
         0,
         Box{1500, 500, 600, 700},
         kDisplays,
         {1320, 380, 600, 700},
         false,
         false},
        {"remembered on a display that is gone: centred, shrunk quietly",
         0,
         0,
         Box{3500, 100, 1080, 1900},
         kDisplays,
         {0, 0, 595, 1048},
         true,
         false},
        {"a remembered size too small to play in is not taken",
         0,
         0,
         Box{10, 40, 3, 0},
         {{0, 0, 1366, 720}},
         {0, 0, 365, 648},
         true,
         false},
        {"no display known: as asked", 8192, 8192, {}, {}, {0, 0, 8192, 8192}, true, false},
        {"no display known, nothing asked", 0, 0, {}, {}, {0, 0, 540, 960}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowPlacement p =
            WindowPlacement::Choose(c.askedW, c.askedH, c.remembered, c.displays);
        EXPECT_EQ(p.place.w, c.place.w);
        EXPECT_EQ(p.place.h, c.place.h);
        EXPECT_EQ(p.centred, c.centred);
        // For centred cases the table's x and y are only fillers, so they are not compared.
        if (!c.centred) {
            EXPECT_EQ(p.place.x, c.place.x);
            EXPECT_EQ(p.place.y, c.place.y);
        }
        // The line is expected only when a size that was asked for is cut down; a remembered one
        // shrinks without it.
        EXPECT_EQ(!p.reduced.empty(), c.reducedLine) << p.reduced;
    }
}

TEST(WindowPlacementTest, TheReducedLineSaysWhatWasAskedAndWhatItGot) {
    // The tighter side decides: 1920 / 8192 is less than 1080 / 4096, so the width fills the
    // display and the height is half of it, 960.
    const WindowPlacement p = WindowPlacement::Choose(8192, 4096, {}, {{0, 0, 1920, 1080}});
    EXPECT_EQ(p.reduced,
              "the window 8192x4096 is larger than the display (1920x1080 usable); it opens at "
              "1920x960");
}

}  // namespace
