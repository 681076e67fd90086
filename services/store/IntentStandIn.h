#pragma once

#include <string>

#include "engine/core/Shared.h"
#include "engine/device/JavaStandInObject.h"

namespace services {

// The desktop side of an "android.content.Intent": keeps the action, data and package the game
// sets, so whoever starts it can see what was asked for.
class IntentStandIn : public engine::JavaStandInObject {
public:
    static constexpr const char* kClassName = "android.content.Intent";
    static constexpr const char* kActionView = "android.intent.action.VIEW";

    IntentStandIn();

    std::string action;
    engine::Shared<engine::JavaStandInObject> data;  // a uri, or null
    std::string package;

    // The data's text when it is a uri, else empty.
    std::string DataText() const;
};

}  // namespace services
