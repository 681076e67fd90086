#pragma once

#include <string>
#include <vector>

#include "engine/core/Shared.h"

namespace services {

class ExpressAd;

// Hears how an express (SDK-rendered) banner load ended.
class IExpressAdListener {
public:
    virtual ~IExpressAdListener() = default;
    virtual void OnError(int code, const std::string& message) = 0;
    virtual void OnExpressAdLoad(std::vector<engine::Shared<ExpressAd>> ads) = 0;
};

}  // namespace services
