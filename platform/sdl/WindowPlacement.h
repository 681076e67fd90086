#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Where the game's window opens, worked out from what is known before it exists; all in window
// points, x and y the top-left corner as the window system counts it.
//
// The size is the one asked for, else the one the player left the window at, else a 9:16 window
// of 90 % of the display's usable height (narrower if the display is). Whatever the source, a
// window larger than the usable area of its display is reduced, keeping its shape, to fit it:
// a window past the display costs every frame and shows nothing more. The place is the
// remembered one when the window's middle still lands on a display, kept inside it, else the
// middle of the first display.
class WindowPlacement {
public:
    struct Box {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Box&) const = default;
    };

    Box place;            // x and y count only when not centred
    bool centred = true;  // no usable remembered place: centre it on the first display
    // Set when the size asked for had to be reduced: the line to tell the player.
    std::string reduced;

    // asked: 0 x 0 when not given. usable: the displays' usable areas, the first one primary;
    // none known leaves every size as it is.
    static WindowPlacement Choose(int askedW, int askedH, const std::optional<Box>& remembered,
                                  const std::vector<Box>& usable);

    static constexpr int kMinSide = 64;
    static constexpr float kShareOfHeight = 0.9f;
};

}  // namespace platform
