#include "services/store/IntentStandIn.h"

#include "engine/core/Shared.h"
#include "services/store/UriStandIn.h"

namespace services {

IntentStandIn::IntentStandIn() : engine::JavaStandInObject(kClassName) {
    // Each setter answers with the intent itself on a phone; nothing here reads that result.
    Method("setAction", [this](engine::JavaArgs a) -> engine::JavaValue {
        action = a.empty() ? std::string() : a[0].AsString();
        return {};
    });
    Method("setData", [this](engine::JavaArgs a) -> engine::JavaValue {
        data = a.empty() ? nullptr : a[0].AsObject();
        return {};
    });
    Method("setPackage", [this](engine::JavaArgs a) -> engine::JavaValue {
        package = a.empty() ? std::string() : a[0].AsString();
        return {};
    });
}

std::string IntentStandIn::DataText() const {
    auto uri = engine::DynamicCast<UriStandIn>(data);
    return uri ? uri->text : std::string();
}

}  // namespace services
