#include "services/adsdk/AdOverlayLayout.h"

#include <algorithm>

namespace services {

AdOverlayLayout AdOverlayLayout::For(const engine::Vector2& size) {
    AdOverlayLayout l;
    const float w = std::max(size.x, 1.0f);
    const float h = std::max(size.y, 1.0f);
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
    l.videoPicture = {0, pictureBottom, w, std::max(pictureTop - pictureBottom, 0.0f)};

    // The banner closes the game's portrait column, the reference rectangle fitted to the window
    // and centred, at its foot: an express banner 600 wide comes 90 high, so it keeps that shape
    // across the column's width, below everything the game lays out there.
    const float columnWidth = 1080 * u;
    const float left = (w - columnWidth) * 0.5f;
    const float bottom = (h - 1920 * u) * 0.5f;
    const float stripHeight = columnWidth * 0.15f;
    l.banner = {left, bottom, columnWidth, stripHeight};
    const float inner = stripHeight * 0.5f;
    const float gap = stripHeight * 0.25f;
    l.bannerClose = {left + columnWidth - gap - inner, bottom + (stripHeight - inner) * 0.5f, inner,
                     inner};
    const float dislikeWidth = stripHeight * 2.0f;
    l.bannerDislike = {l.bannerClose.x - gap - dislikeWidth, l.bannerClose.y, dislikeWidth, inner};
    return l;
}

}  // namespace services
