/*
 * Takes reports from the Android bridge and tries to append each accepted one to a local file as a
 * line of JSON. Install registers a class whose static "Instance" calls Start, and Start fixes the
 * moment from which IsReady answers yes. EventLog drops what comes before that moment; later
 * reports are counted, put in a bounded queue and handed to Append. Memory is updated before the
 * disk is tried, so a failed write leaves the counter and the queue complete.
 */
#include "services/analytics/AnalyticsService.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Shared.h"
#include "engine/device/AtomicFile.h"
#include "engine/device/DataFolder.h"
#include "engine/device/JavaBridge.h"
#include "engine/run/Runtime.h"
#include "services/analytics/AnalyticsBridgeObject.h"

namespace services {

namespace {

// UTC, to the millisecond: 2026-12-23T04:20:28.123Z.
std::string TimeStamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    // The remainder holds the milliseconds within the second: a count of 5123 gives 123. The
    // format below pads it to three digits, so 7 is written as "007".
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char out[40];
    std::snprintf(out, sizeof out, "%.*s.%03dZ", static_cast<int>(n), text, static_cast<int>(ms));
    return out;
}

constexpr std::size_t kKeptLifecycle = 256;

}  // namespace

AnalyticsService::AnalyticsService(engine::Runtime& runtime) : runtime_(runtime) {}

AnalyticsService& AnalyticsService::Instance() {
    return engine::Runtime::Current().Get<AnalyticsService>();
}

AnalyticsService& AnalyticsService::Install(engine::Runtime& runtime, double delay) {
    auto& service = runtime.Get<AnalyticsService>();
    // Set before the class is registered, since Start reads it on the first "Instance" call to
    // compute the ready moment.
    service.startDelay = delay;
    // One bridge object for the run, whatever name it is asked for with.
    auto object = engine::MakeShared<AnalyticsBridgeObject>(service);
    auto standIn = engine::MakeShared<engine::JavaStandInClass>(kClassName);
    // The lambda holds the service by reference, so the service must outlive the registered class;
    // the object is shared and is the same one on every call.
    standIn->StaticMethod("Instance", [&service, object](engine::JavaArgs a) -> engine::JavaValue {
        service.Start(a.empty() ? std::string_view() : std::string_view(a[0].AsString()));
        return object;
    });
    runtime.Get<engine::JavaBridge>().RegisterClass(standIn);
    return service;
}

void AnalyticsService::Start(std::string_view objectName) {
    // Later "Instance" calls stop here, so they neither rename the object nor push the ready
    // moment back.
    if (startCalled_)
        return;
    startCalled_ = true;
    objectName_ = std::string(objectName);
    // With a delay of 1.5, a first call at 10.0 s gives 11.5. A negative delay would put this
    // moment in the past, which is why IsReady tests the delay itself too.
    readyAt_ = runtime_.time().RealtimeSinceStartup() + startDelay;
    engine::Log::Info(startDelay < 0 ? std::string("analytics: the service will not start")
                                     : "analytics: the service starts in " +
                                           std::to_string(startDelay) + " s");
}

bool AnalyticsService::IsReady() const {
    return startCalled_ && startDelay >= 0 && runtime_.time().RealtimeSinceStartup() >= readyAt_;
}

void AnalyticsService::SetUserUniqueId(std::string_view id) {
    userId_ = std::string(id);
}

void AnalyticsService::OnPause() {
    lifecycle_.push_back("onPause");
    if (lifecycle_.size() > kKeptLifecycle)
        lifecycle_.pop_front();
}

void AnalyticsService::OnResume() {
    lifecycle_.push_back("onResume");
    if (lifecycle_.size() > kKeptLifecycle)
        lifecycle_.pop_front();
}

std::string AnalyticsService::file() const {
    return runtime_.Get<engine::DataFolder>().File(kFileName);
}

void AnalyticsService::EventLog(std::string_view name, std::string_view paramsJson) {
    if (!IsReady()) {
        ++dropped_;
        engine::Log::Warning("analytics: the service is not ready; report \"" + std::string(name) +
                             "\" is dropped");
        return;
    }
    nlohmann::ordered_json line;
    line["time"] = TimeStamp();
    line["name"] = std::string(name);
    // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested
    // next.
    auto params = nlohmann::ordered_json::parse(paramsJson, nullptr, false);
    if (params.is_discarded()) {
        // Kept as the text it was, so nothing the game sent is lost.
        engine::Log::Warning("analytics: report \"" + std::string(name) +
                             "\" has parameters that are not JSON; kept as text");
        params = std::string(paramsJson);
    }
    line["params"] = std::move(params);

    // Goes on counting after the queue is full: after 300 reports it says 300, while the queue
    // holds the last 256.
    ++reportCount_;
    reports_.push_back({std::string(name), std::string(paramsJson)});
    if (reports_.size() > kKeptReports)
        reports_.pop_front();
    // Bytes that are not UTF-8 (in the name or the parameters kept as text) are replaced
    // rather than costing the report, or the program.
    Append(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

bool AnalyticsService::Append(const std::string& line) {
    const std::string path = file();
    std::string error;
    // Refuses a link planted in the file's place rather than writing through it.
    if (!engine::AtomicFile::AppendLine(path, line, &error)) {
        // Once per spell of failures: a full or read-only disk must not flood the log.
        if (!writeFailing_) {
            const std::string text =
                "analytics: cannot write reports (" + error + "); they are kept in memory only";
            runtime_.log().Write(engine::LogLevel::Error, text);
            if (!runtime_.log().Enabled())
                std::fprintf(stderr, "orbfuse: %s\n", text.c_str());
        }
        // Cleared by the next success, so the sequence fail, fail, succeed, fail is logged twice.
        writeFailing_ = true;
        return false;
    }
    writeFailing_ = false;
    return true;
}

}  // namespace services
