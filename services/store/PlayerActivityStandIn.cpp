/*
 * Records the intents passed to "startActivity" and picks out those that view a page in the store
 * app.
 */
#include "services/store/PlayerActivityStandIn.h"

#include "engine/core/Log.h"
#include "engine/core/Shared.h"
#include "services/store/IntentStandIn.h"

namespace services {

PlayerActivityStandIn::PlayerActivityStandIn() : engine::JavaStandInObject(kClassName) {
    Method("startActivity", [this](engine::JavaArgs a) -> engine::JavaValue {
        auto intent = a.empty() ? nullptr : engine::DynamicCast<IntentStandIn>(a[0].AsObject());
        // Pushed before the null check, so a start with no intent, or with an object of another
        // kind, still takes its place in the order.
        started.push_back(intent);
        if (!intent) {
            engine::Log::Warning("activity: startActivity without an intent does nothing");
        } else if (intent->action == IntentStandIn::kActionView &&
                   intent->package == kStorePackage) {
            // DataText is empty when the data is not a uri, and the opening is recorded all the
            // same.
            storePagesOpened.push_back(intent->DataText());
            engine::Log::Info("store: the store app opens " + intent->DataText());
        } else {
            engine::Log::Info("activity: started " + intent->action + " for " +
                              (intent->package.empty() ? std::string("any app") : intent->package));
        }
        return {};
    });
}

}  // namespace services
