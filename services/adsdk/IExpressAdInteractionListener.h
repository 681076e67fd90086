#pragma once

#include <string>

namespace services {

class ExpressAd;

// Hears what happens to an express banner once it is shown.
class IExpressAdInteractionListener {
public:
    virtual ~IExpressAdInteractionListener() = default;
    virtual void OnAdViewRenderSucc(ExpressAd& ad, float width, float height) = 0;
    virtual void OnAdViewRenderError(ExpressAd& ad, int code, const std::string& message) = 0;
    virtual void OnAdShow(ExpressAd& ad) = 0;
    virtual void OnAdClicked(ExpressAd& ad) = 0;
    // The player closed the banner with its close button.
    virtual void OnAdClose(ExpressAd& ad) = 0;
};

}  // namespace services
