#pragma once

#include <string>

namespace services {

enum class AdOrientation { Vertical, Horizontal };

// One ad request: which slot, and what the game can take. Built once per load with the builder
// and copied into the request, so the game may reuse or drop its builder at once.
class AdSlot {
public:
    class Builder;

    const std::string& codeId() const { return codeId_; }
    bool supportDeepLink() const { return supportDeepLink_; }
    int imageAcceptedWidth() const { return imageWidth_; }
    int imageAcceptedHeight() const { return imageHeight_; }
    float expressViewAcceptedWidth() const { return expressWidth_; }
    float expressViewAcceptedHeight() const { return expressHeight_; }
    int adCount() const { return adCount_; }
    const std::string& userId() const { return userId_; }
    AdOrientation orientation() const { return orientation_; }
    const std::string& rewardName() const { return rewardName_; }
    int rewardAmount() const { return rewardAmount_; }

private:
    std::string codeId_;
    bool supportDeepLink_ = false;
    int imageWidth_ = 0;
    int imageHeight_ = 0;
    float expressWidth_ = 0;
    float expressHeight_ = 0;
    int adCount_ = 1;
    std::string userId_;
    AdOrientation orientation_ = AdOrientation::Vertical;
    std::string rewardName_;
    int rewardAmount_ = 0;
};

class AdSlot::Builder {
public:
    Builder& SetCodeId(std::string codeId);
    Builder& SetSupportDeepLink(bool allowed);
    Builder& SetImageAcceptedSize(int width, int height);
    // Size of an express (SDK-rendered) view in density-independent pixels; a height of 0 lets
    // the ad choose its own height for the width.
    Builder& SetExpressViewAcceptedSize(float width, float height);
    // How many ads one load may return (banners, feeds); below 1 reads as 1.
    Builder& SetAdCount(int count);
    Builder& SetUserID(std::string userId);
    Builder& SetOrientation(AdOrientation orientation);
    Builder& SetRewardName(std::string name);
    Builder& SetRewardAmount(int amount);
    AdSlot Build() const { return slot_; }

private:
    AdSlot slot_;
};

}  // namespace services
