/*
 * Registers three Java classes with the runtime's bridge, so that calls written for Android find
 * something to run against on the desktop. Each class gets its static members or constructor
 * before it is registered. The same activity object serves as "currentActivity" and as the return
 * value, so the caller can see what the game started.
 */
#include "services/store/AndroidStandIns.h"

#include "engine/device/JavaBridge.h"
#include "engine/run/Runtime.h"
#include "services/store/IntentStandIn.h"
#include "services/store/PlayerActivityStandIn.h"
#include "services/store/UriStandIn.h"

namespace services {

std::shared_ptr<PlayerActivityStandIn> AndroidStandIns::Install(engine::Runtime& runtime) {
    auto& bridge = runtime.Get<engine::JavaBridge>();

    auto intent = std::make_shared<engine::JavaStandInClass>(IntentStandIn::kClassName);
    intent->StaticField("ACTION_VIEW", IntentStandIn::kActionView);
    // Each construction makes a new intent, so one request's action, data and package do not carry
    // over to the next.
    intent->Constructor([](engine::JavaArgs) { return std::make_shared<IntentStandIn>(); });
    bridge.RegisterClass(intent);

    auto uri = std::make_shared<engine::JavaStandInClass>(UriStandIn::kClassName);
    uri->StaticMethod("parse", [](engine::JavaArgs a) -> engine::JavaValue {
        // No text, no uri.
        if (a.empty() || a[0].type() != engine::JavaType::String)
            return {};
        return std::make_shared<UriStandIn>(a[0].AsString());
    });
    bridge.RegisterClass(uri);

    auto activity = std::make_shared<PlayerActivityStandIn>();
    auto player =
        std::make_shared<engine::JavaStandInClass>(PlayerActivityStandIn::kPlayerClassName);
    player->StaticField("currentActivity", activity);
    bridge.RegisterClass(player);
    return activity;
}

}  // namespace services
