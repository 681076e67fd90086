#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/MathTypes.h"
#include "engine/core/Rect.h"

// Where the parts of the play area were drawn in the last frame, in window pixels with the
// origin at the lower left: the tray as the game camera drew it, the HUD and the prop bar as the
// interface drew them, the banner as the ad network drew it. A part that was not drawn (the prop
// bar while hidden, no banner on screen) is an empty rectangle at the origin. The program's
// --summary carries it, so tests and tools can check the layout at any window shape; a headless
// run lays out at its window size exactly as a window would.
struct LayoutReport {
    engine::Vector2 window{0};
    engine::Rect tray, hud, props, banner;

    static LayoutReport Measure();
    // {"window": [w, h], "tray": [x, y, w, h], "hud": [...], "props": [...], "banner": [...]}
    nlohmann::ordered_json ToJson() const;
};
