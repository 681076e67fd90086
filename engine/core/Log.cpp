/*
 * Sends log text to the log installed on the calling thread, and drops it when there is none. A
 * line is first captured, if capturing is on, and then goes to the sink or, without one, to
 * stderr. The number appenders serve the header's templates, which join a line's pieces before it
 * reaches Write.
 */
#include "engine/core/Log.h"

#include <charconv>
#include <cstdio>

#include "engine/core/FloatChars.h"

namespace engine {

namespace detail {
namespace {
template <class T>
void AppendNumber(std::string& out, T value) {
    // The longest 64-bit integer takes 20 characters, as in -9223372036854775808. No terminator is
    // written, so the text ends at result.ptr.
    char buffer[32];
    std::to_chars_result result;
    if constexpr (std::is_floating_point_v<T>)
        result = FloatToChars(buffer, buffer + sizeof buffer, value);
    else
        result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}
}  // namespace

void AppendLogNumber(std::string& out, long long value) {
    AppendNumber(out, value);
}
void AppendLogNumber(std::string& out, unsigned long long value) {
    AppendNumber(out, value);
}
void AppendLogNumber(std::string& out, float value) {
    AppendNumber(out, value);
}
void AppendLogNumber(std::string& out, double value) {
    AppendNumber(out, value);
}
}  // namespace detail

namespace {
// Set per thread: a thread on which no log was installed writes nothing.
thread_local Log* gCurrentLog = nullptr;
}

Log* Log::CurrentOrNull() {
    return gCurrentLog;
}

void Log::SetCurrent(Log* log) {
    gCurrentLog = log;
}

bool Log::Contains(std::string_view fragment) const {
    for (const auto& line : captured_)
        if (line.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

void Log::Write(LogLevel level, std::string_view text) {
    if (capturing_)
        captured_.push_back({level, std::string(text)});
    if (!Enabled())
        return;
    if (sink_) {
        sink_(level, text);
        return;
    }
    // Indexed by the level's value, so the order must match LogLevel.
    static constexpr const char* kNames[] = {"info", "warning", "error"};
    // The view need not end in a zero byte; the precision stops the print at its size.
    std::fprintf(stderr, "[%s] %.*s\n", kNames[static_cast<int>(level)],
                 static_cast<int>(text.size()), text.data());
}

namespace {
void WriteCurrent(LogLevel level, std::string_view text) {
    if (Log* log = gCurrentLog)
        log->Write(level, text);
}
}  // namespace

void Log::Info(std::string_view text) {
    WriteCurrent(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    WriteCurrent(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    WriteCurrent(LogLevel::Error, text);
}

}  // namespace engine
