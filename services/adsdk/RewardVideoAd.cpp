/*
 * Passes the ad, as a shared pointer to itself, to its network, if any.
 */
#include "services/adsdk/RewardVideoAd.h"

#include "services/adsdk/AdNetwork.h"

namespace services {

void RewardVideoAd::ShowRewardVideoAd() {
    if (auto net = network())
        net->ShowRewardVideoAd(std::static_pointer_cast<RewardVideoAd>(shared_from_this()));
}

}  // namespace services
