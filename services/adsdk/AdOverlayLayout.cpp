/*
 * Computes the overlay rectangles for one window size, with no state kept. The video parts scale
 * with unit, while the banner parts scale with the strip's height.
 */
#include "services/adsdk/AdOverlayLayout.h"

#include <algorithm>

namespace services {

AdOverlayLayout AdOverlayLayout::For(const engine::Vector2& size) {
    AdOverlayLayout l;
    // At least one pixel each way keeps unit above zero for an empty window.
    const float w = std::max(size.x, 1.0f);
    const float h = std::max(size.y, 1.0f);
    // The tighter side decides: 1080 x 2400 gives min(1, 1.25) = 1.
    const float u = std::min(w / 1080.0f, h / 1920.0f);
    l.unit = u;
    l.screen = {0, 0, w, h};

    const float margin = 40 * u;
    const float button = 110 * u;
    l.videoClose = {w - margin - button, h - margin - button, button, button};
    l.videoCountdown = {margin, h - margin - button, 230 * u, button};
    l.videoProgress = {margin, 60 * u, w - 2 * margin, 22 * u};
    const float pictureBottom = l.videoProgress.yMax() + margin;
    const float pictureTop = l.videoClose.y - margin;
    // The picture takes what is left between progress bar and close button, and never gets a
    // negative height.
    l.videoPicture = {0, pictureBottom, w, std::max(pictureTop - pictureBottom, 0.0f)};

    // An express banner 600 wide comes 90 high: keep that shape across the window's width.
    const float stripHeight = std::min(w * 0.15f, h * 0.2f);
    l.banner = {0, 0, w, stripHeight};
    // A strip 162 high gives buttons 81 high with gaps of 40.5.
    const float inner = stripHeight * 0.5f;
    const float gap = stripHeight * 0.25f;
    l.bannerClose = {w - gap - inner, (stripHeight - inner) * 0.5f, inner, inner};
    const float dislikeWidth = stripHeight * 2.0f;
    l.bannerDislike = {l.bannerClose.x - gap - dislikeWidth, l.bannerClose.y, dislikeWidth, inner};
    return l;
}

}  // namespace services
