/*
 * Chooses the window's opening size and place in three steps: pick a display, pick a size and
 * shrink it to that display, then restore the remembered position if its middle lies there. It
 * only calculates from its arguments and calls no window system.
 */
#include "platform/sdl/WindowPlacement.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

using Box = WindowPlacement::Box;

// The right and bottom edges are outside: with x 0 and w 1920, 1919 is held and 1920 is not, so
// adjoining displays never share a point.
bool Holds(const Box& display, int x, int y) {
    return x >= display.x && x < display.x + display.w && y >= display.y &&
           y < display.y + display.h;
}

std::string Size(int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

}  // namespace

WindowPlacement WindowPlacement::Choose(int askedW, int askedH,
                                        const std::optional<Box>& remembered,
                                        const std::vector<Box>& usable) {
    WindowPlacement out;
    const bool asked = askedW > 0 && askedH > 0;
    // A remembered size too small to play in is a damaged preference, not a choice.
    const bool known = remembered && remembered->w >= kMinSide && remembered->h >= kMinSide;

    // The display it goes on: the one under the remembered window's middle, else the first.
    std::optional<Box> display;
    if (known) {
        const int mx = remembered->x + remembered->w / 2, my = remembered->y + remembered->h / 2;
        for (const Box& d : usable)
            if (Holds(d, mx, my)) {
                display = d;
                break;
            }
    }
    if (!display && !usable.empty() && usable.front().w > 0 && usable.front().h > 0)
        display = usable.front();

    int w = 540, h = 960;
    if (asked) {
        w = askedW;
        h = askedH;
    } else if (known) {
        w = remembered->w;
        h = remembered->h;
    } else if (display) {
        // A usable 1920x1080 gives 547x972. On 400x1000 the first try, 506x900, is wider than 360,
        // so the width decides and gives 360x640.
        h = static_cast<int>(std::lround(display->h * kShareOfHeight));
        w = static_cast<int>(std::lround(h * 9.0 / 16.0));
        if (w > display->w * kShareOfHeight) {
            w = static_cast<int>(std::lround(display->w * kShareOfHeight));
            h = static_cast<int>(std::lround(w * 16.0 / 9.0));
        }
    }
    if (display && (w > display->w || h > display->h)) {
        const double scale =
            std::min(static_cast<double>(display->w) / w, static_cast<double>(display->h) / h);
        // Rounding down keeps the result within the display unless kMinSide raises it: 1080x1920
        // on 1920x1080 scales by 0.5625 to 607x1080.
        const int fitW = std::max(kMinSide, static_cast<int>(std::floor(w * scale)));
        const int fitH = std::max(kMinSide, static_cast<int>(std::floor(h * scale)));
        if (asked)
            out.reduced = "the window " + Size(w, h) + " is larger than the display (" +
                          Size(display->w, display->h) + " usable); it opens at " +
                          Size(fitW, fitH);
        w = fitW;
        h = fitH;
    }
    out.place = {0, 0, std::max(w, kMinSide), std::max(h, kMinSide)};

    // The display may be the fallback one, so the middle is tested again.
    if (known && display &&
        Holds(*display, remembered->x + remembered->w / 2, remembered->y + remembered->h / 2)) {
        // On a display 1920 wide at x 0, a 540 wide window remembered at 1500 moves to 1380. The
        // inner max keeps the upper bound from falling below the lower, which std::clamp does not
        // allow.
        out.place.x = std::clamp(remembered->x, display->x,
                                 std::max(display->x, display->x + display->w - out.place.w));
        out.place.y = std::clamp(remembered->y, display->y,
                                 std::max(display->y, display->y + display->h - out.place.h));
        out.centred = false;
    }
    return out;
}

}  // namespace platform
