#pragma once

#include "services/adsdk/AdOverlayLayout.h"
#include "services/adsdk/LocalAdNetwork.h"

namespace engine {
class Painter2D;
}

namespace services {

// Draws the local ad network's overlays: the test video over the whole window and the banner
// strip along its bottom.
class AdOverlayView {
public:
    static void DrawVideo(engine::Painter2D& painter, const AdOverlayLayout& layout,
                          const LocalAdNetwork::Video& video);
    static void DrawBanner(engine::Painter2D& painter, const AdOverlayLayout& layout,
                           const LocalAdNetwork::Banner& banner);
};

}  // namespace services
