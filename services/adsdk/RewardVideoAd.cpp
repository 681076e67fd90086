/*
 * Passes a rewarded video to its ad network to be shown, if network() still gives one.
 */
#include "services/adsdk/RewardVideoAd.h"

#include "engine/core/Shared.h"
#include "services/adsdk/AdNetwork.h"

namespace services {

void RewardVideoAd::ShowRewardVideoAd() {
    if (auto net = network())
        net->ShowRewardVideoAd(engine::StaticCast<RewardVideoAd>(shared_from_this()));
}

}  // namespace services
