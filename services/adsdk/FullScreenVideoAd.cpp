/*
 * Passes a show request on to the ad's network, or does nothing without one.
 */
#include "services/adsdk/FullScreenVideoAd.h"

#include "services/adsdk/AdNetwork.h"

namespace services {

void FullScreenVideoAd::ShowFullScreenVideoAd() {
    if (auto net = network())
        net->ShowFullScreenVideoAd(std::static_pointer_cast<FullScreenVideoAd>(shared_from_this()));
}

}  // namespace services
