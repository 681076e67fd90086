#pragma once

#include <string>
#include <vector>

#include "engine/core/Shared.h"
#include "engine/device/JavaStandInObject.h"

namespace services {

class IntentStandIn;

// The desktop side of the game's activity, reached through the static "currentActivity" of the
// engine's player class. Starting an intent is recorded; a view intent for the store package is
// taken as the store app opening the page it names.
class PlayerActivityStandIn : public engine::JavaStandInObject {
public:
    static constexpr const char* kPlayerClassName = "com.orbfuse.engine.GamePlayer";
    static constexpr const char* kClassName = "android.app.Activity";
    static constexpr const char* kStorePackage = "com.android.vending";

    PlayerActivityStandIn();

    // Every intent started, in order (null entries for a start with no intent).
    std::vector<engine::Shared<IntentStandIn>> started;
    // The store pages opened ("market://details?id=..."), in order.
    std::vector<std::string> storePagesOpened;
};

}  // namespace services
