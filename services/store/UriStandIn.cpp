/*
 * Keeps a uri as plain text and answers its Java toString with that text.
 */
#include "services/store/UriStandIn.h"

namespace services {

UriStandIn::UriStandIn(std::string uriText)
    : engine::JavaStandInObject(kClassName), text(std::move(uriText)) {
    Method("toString", [this](engine::JavaArgs) -> engine::JavaValue { return text; });
}

}  // namespace services
