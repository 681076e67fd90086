#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Function.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace detail {
// Shortest text that reads back as the same number: 3, -2, 0.1, 1e+20. Written in Log.cpp, so
// that the log's every includer does not read <charconv>; a whole number's text is the same at
// any width.
void AppendLogNumber(std::string& out, long long value);
void AppendLogNumber(std::string& out, unsigned long long value);
void AppendLogNumber(std::string& out, float value);
void AppendLogNumber(std::string& out, double value);

template <class T>
void AppendLogPart(std::string& out, const T& part) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        out.append(std::string_view(part));
    } else if constexpr (std::is_same_v<T, char>) {
        out.push_back(part);
    } else if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        if constexpr (std::is_floating_point_v<T>)
            AppendLogNumber(out, part);
        else if constexpr (std::is_signed_v<T>)
            AppendLogNumber(out, static_cast<long long>(part));
        else
            AppendLogNumber(out, static_cast<unsigned long long>(part));
    } else {
        static_assert(!sizeof(T), "a log part is text, a character or a number");
    }
}
}  // namespace detail

// The runtime's log. Off by default; texts are written exactly as given (UTF-8 passes through).
// Tests can capture lines whether or not output is enabled.
//
// A line that is put together from pieces costs nothing while the log is off if the pieces are
// passed as they are, e.g. Log::Info("保存场景共", count, "个球"): the text is only built when
// the line goes somewhere. Log::Active() answers the same question for costlier messages.
class Log {
public:
    void SetEnabled(bool on) { enabled_ = on; }
    bool Enabled() const { return enabled_ || forced_; }
    // Whether a line written now is kept: output is on or lines are being captured.
    bool Wants() const { return capturing_ || Enabled(); }
    // A forced log stays on even when game code switches the log off (the --log option).
    void SetForced(bool on) { forced_ = on; }
    void SetSink(Function<void(LogLevel, std::string_view)> sink) { sink_ = std::move(sink); }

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
    // The same, joining the pieces (texts, characters, numbers) only when the line is kept.
    template <class... Parts>
    requires(sizeof...(Parts) >= 2) static void Info(const Parts&... parts) {
        WriteParts(LogLevel::Info, parts...);
    }
    template <class... Parts>
    requires(sizeof...(Parts) >= 2) static void Warning(const Parts&... parts) {
        WriteParts(LogLevel::Warning, parts...);
    }
    template <class... Parts>
    requires(sizeof...(Parts) >= 2) static void Error(const Parts&... parts) {
        WriteParts(LogLevel::Error, parts...);
    }
    // Whether the current runtime's log keeps what is written now.
    static bool Active() {
        const Log* log = CurrentOrNull();
        return log && log->Wants();
    }

private:
    template <class... Parts>
    static void WriteParts(LogLevel level, const Parts&... parts) {
        Log* log = CurrentOrNull();
        if (!log || !log->Wants())
            return;
        std::string text;
        (detail::AppendLogPart(text, parts), ...);
        log->Write(level, text);
    }

    bool enabled_ = false;
    bool forced_ = false;
    bool capturing_ = false;
    std::vector<LogLine> captured_;
    Function<void(LogLevel, std::string_view)> sink_;
};

}  // namespace engine
