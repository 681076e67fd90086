/*
 * Forwards each call made on the bridge object to one AnalyticsService, turning loose argument
 * lists into strings on the way. The handlers hold a plain pointer to the service, so it must
 * outlive this object.
 */
#include "services/analytics/AnalyticsBridgeObject.h"

#include "services/analytics/AnalyticsService.h"

namespace services {

namespace {
// An argument that was not passed reads as an empty string, so a short call does not index past
// the list.
std::string Text(engine::JavaArgs a, std::size_t i) {
    return i < a.size() ? a[i].AsString() : std::string();
}
}  // namespace

AnalyticsBridgeObject::AnalyticsBridgeObject(AnalyticsService& service)
    : engine::JavaStandInObject(AnalyticsService::kClassName) {
    AnalyticsService* s = &service;
    Method("GetIsReady", [s](engine::JavaArgs) -> engine::JavaValue {
        return std::string(s->IsReady() ? "yes" : "no");
    });
    Method("setUserUniqueID", [s](engine::JavaArgs a) -> engine::JavaValue {
        s->SetUserUniqueId(Text(a, 0));
        return {};
    });
    Method("onPause", [s](engine::JavaArgs) -> engine::JavaValue {
        s->OnPause();
        return {};
    });
    Method("onResume", [s](engine::JavaArgs) -> engine::JavaValue {
        s->OnResume();
        return {};
    });
    Method("EventLog", [s](engine::JavaArgs a) -> engine::JavaValue {
        s->EventLog(Text(a, 0), Text(a, 1));
        return {};
    });
}

}  // namespace services
