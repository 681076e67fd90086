#pragma once

#include "engine/core/Shared.h"

namespace engine {
class Runtime;
}

namespace services {

class PlayerActivityStandIn;

// Registers with the runtime's Android bridge the desktop sides of "android.content.Intent"
// (construction, setAction, setData, setPackage, static ACTION_VIEW), "android.net.Uri" (static
// parse) and the engine's player class (static currentActivity), so that the store request runs
// as it would on a phone and every call of it is recorded by the bridge.
class AndroidStandIns {
public:
    // Returns the current activity, for tests that look at what was started.
    static engine::Shared<PlayerActivityStandIn> Install(engine::Runtime& runtime);
};

}  // namespace services
