/*
 * Fills in an ad request piece by piece: each setter writes into the builder's own AdSlot and
 * returns the builder, so calls chain in whatever order suits. A later call to the same setter
 * overwrites the earlier value.
 */
#include "services/adsdk/AdSlot.h"

#include <algorithm>

namespace services {

AdSlot::Builder& AdSlot::Builder::SetCodeId(std::string codeId) {
    slot_.codeId_ = std::move(codeId);
    return *this;
}

AdSlot::Builder& AdSlot::Builder::SetSupportDeepLink(bool allowed) {
    slot_.supportDeepLink_ = allowed;
    return *this;
}

AdSlot::Builder& AdSlot::Builder::SetImageAcceptedSize(int width, int height) {
    slot_.imageWidth_ = width;
    slot_.imageHeight_ = height;
    return *this;
}

AdSlot::Builder& AdSlot::Builder::SetExpressViewAcceptedSize(float width, float height) {
    slot_.expressWidth_ = width;
    slot_.expressHeight_ = height;
    return *this;
}

AdSlot::Builder& AdSlot::Builder::SetAdCount(int count) {
    // Counts of 0 or -3 become 1, while 5 stays 5. LocalAdNetwork's loaders make one ad per count,
    // so this floor keeps a filled load from delivering an empty list.
    slot_.adCount_ = std::max(count, 1);
    return *this;
}

AdSlot::Builder& AdSlot::Builder::SetUserID(std::string userId) {
    slot_.userId_ = std::move(userId);
    return *this;
}

AdSlot::Builder& AdSlot::Builder::SetOrientation(AdOrientation orientation) {
    slot_.orientation_ = orientation;
    return *this;
}

AdSlot::Builder& AdSlot::Builder::SetRewardName(std::string name) {
    slot_.rewardName_ = std::move(name);
    return *this;
}

AdSlot::Builder& AdSlot::Builder::SetRewardAmount(int amount) {
    slot_.rewardAmount_ = amount;
    return *this;
}

}  // namespace services
