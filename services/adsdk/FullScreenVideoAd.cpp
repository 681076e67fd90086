/*
 * Passes the ad to its network to play, and does nothing when network() returns null.
 */
#include "services/adsdk/FullScreenVideoAd.h"

#include "engine/core/Shared.h"
#include "services/adsdk/AdNetwork.h"

namespace services {

void FullScreenVideoAd::ShowFullScreenVideoAd() {
    if (auto net = network())
        net->ShowFullScreenVideoAd(engine::StaticCast<FullScreenVideoAd>(shared_from_this()));
}

}  // namespace services
