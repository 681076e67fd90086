#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace engine {
class Runtime;
}

namespace services {

// The analytics service behind the Android bridge class, kept on this machine: it starts a while
// after the bridge object is first asked for, answers readiness, and appends every report it
// takes as one JSON line {"time", "name", "params"} to analytics.jsonl in the data folder.
// Nothing leaves the machine. A report file that cannot be written costs one log line; play
// goes on.
class AnalyticsService {
public:
    // The bridge class's full name, shared with the game.
    static constexpr const char* kClassName = "com.orbfuse.analytics.TouTiaoTongJi";
    static constexpr const char* kFileName = "analytics.jsonl";

    explicit AnalyticsService(engine::Runtime& runtime);
    static AnalyticsService& Instance();

    // Registers the bridge class with the runtime's Android bridge. The service is ready
    // startDelay seconds after the first "Instance" call; a negative delay: never.
    static AnalyticsService& Install(engine::Runtime& runtime,
                                     double startDelay = kDefaultStartDelay);
    static constexpr double kDefaultStartDelay = 1.5;
    double startDelay = kDefaultStartDelay;

    // What the bridge object does for each of its methods.
    void Start(std::string_view objectName);
    bool IsReady() const;
    void SetUserUniqueId(std::string_view id);
    void OnPause();
    void OnResume();
    // Takes a report when ready; a report before that is dropped (with a log line).
    void EventLog(std::string_view name, std::string_view paramsJson);

    // What happened, for tests.
    struct Report {
        std::string name;
        std::string params;  // the JSON text as handed over
    };
    const std::deque<Report>& reports() const { return reports_; }
    static constexpr std::size_t kKeptReports = 256;
    int reportCount() const { return reportCount_; }
    int droppedReports() const { return dropped_; }
    // "onPause", "onResume" in the order they came.
    const std::deque<std::string>& lifecycle() const { return lifecycle_; }
    const std::string& userUniqueId() const { return userId_; }
    const std::string& objectName() const { return objectName_; }
    bool started() const { return startCalled_; }
    std::string file() const;

private:
    bool Append(const std::string& line);

    engine::Runtime& runtime_;
    bool startCalled_ = false;
    double readyAt_ = 0;
    std::string objectName_;
    std::string userId_;
    std::deque<Report> reports_;
    std::deque<std::string> lifecycle_;
    int reportCount_ = 0;
    int dropped_ = 0;
    bool writeFailing_ = false;
};

}  // namespace services
