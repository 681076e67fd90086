#include "services/store/AndroidStandIns.h"

#include "engine/core/Shared.h"
#include "engine/device/JavaBridge.h"
#include "engine/run/Runtime.h"
#include "services/store/IntentStandIn.h"
#include "services/store/PlayerActivityStandIn.h"
#include "services/store/UriStandIn.h"

namespace services {

engine::Shared<PlayerActivityStandIn> AndroidStandIns::Install(engine::Runtime& runtime) {
    auto& bridge = runtime.Get<engine::JavaBridge>();

    auto intent = engine::MakeShared<engine::JavaStandInClass>(IntentStandIn::kClassName);
    intent->StaticField("ACTION_VIEW", IntentStandIn::kActionView);
    // Makes a new intent per construction, so values set on one do not show on another.
    intent->Constructor([](engine::JavaArgs) { return engine::MakeShared<IntentStandIn>(); });
    bridge.RegisterClass(intent);

    auto uri = engine::MakeShared<engine::JavaStandInClass>(UriStandIn::kClassName);
    // The type is checked before the text is read; a missing or non-string argument gives an empty
    // value.
    uri->StaticMethod("parse", [](engine::JavaArgs a) -> engine::JavaValue {
        // No text, no uri.
        if (a.empty() || a[0].type() != engine::JavaType::String)
            return {};
        return engine::MakeShared<UriStandIn>(a[0].AsString());
    });
    bridge.RegisterClass(uri);

    auto activity = engine::MakeShared<PlayerActivityStandIn>();
    auto player =
        engine::MakeShared<engine::JavaStandInClass>(PlayerActivityStandIn::kPlayerClassName);
    player->StaticField("currentActivity", activity);
    bridge.RegisterClass(player);
    return activity;
}

}  // namespace services
