#pragma once

#include "engine/core/MathTypes.h"
#include "engine/core/Rect.h"

namespace services {

// Where the local ad network's overlays sit in a window of a given size (pixels, origin
// bottom-left). Sizes follow the game's 1080 x 1920 reference, scaled to fit.
struct AdOverlayLayout {
    engine::Rect screen;
    float unit = 1;  // reference pixels to window pixels

    // Full-screen video.
    engine::Rect videoPicture;
    engine::Rect videoCountdown;
    engine::Rect videoClose;
    engine::Rect videoProgress;

    // Banner strip along the bottom edge.
    engine::Rect banner;
    engine::Rect bannerDislike;
    engine::Rect bannerClose;

    static AdOverlayLayout For(const engine::Vector2& screenSize);
};

}  // namespace services
