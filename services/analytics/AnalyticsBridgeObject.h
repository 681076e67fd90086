#pragma once

#include "engine/device/JavaStandInObject.h"

namespace services {

class AnalyticsService;

// The object the analytics bridge class hands out from its static "Instance": "GetIsReady"
// ("yes" or "no"), "setUserUniqueID", "onPause", "onResume", "EventLog(name, json)".
class AnalyticsBridgeObject : public engine::JavaStandInObject {
public:
    explicit AnalyticsBridgeObject(AnalyticsService& service);
};

}  // namespace services
