#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The runtime's log. Off by default; texts are written exactly as given (UTF-8 passes through).
// Tests can capture lines whether or not output is enabled.
class Log {
public:
    void SetEnabled(bool on) { enabled_ = on; }
    bool Enabled() const { return enabled_ || forced_; }
    // A forced log stays on even when game code switches the log off (the --log option).
    void SetForced(bool on) { forced_ = on; }
    void SetSink(std::function<void(LogLevel, std::string_view)> sink) { sink_ = std::move(sink); }

    void StartCapture() { capturing_ = true; }
    const std::vector<LogLine>& Captured() const { return captured_; }
    void ClearCaptured() { captured_.clear(); }
    bool Contains(std::string_view fragment) const;

    void Write(LogLevel level, std::string_view text);

    // The log of the runtime running on this thread, installed by the runtime; nullptr when none.
    static Log* CurrentOrNull();
    static void SetCurrent(Log* log);

    // Shorthands that write to the current runtime's log.
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);

private:
    bool enabled_ = false;
    bool forced_ = false;
    bool capturing_ = false;
    std::vector<LogLine> captured_;
    std::function<void(LogLevel, std::string_view)> sink_;
};

}  // namespace engine
