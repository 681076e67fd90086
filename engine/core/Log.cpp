/*
 * Sends each line to the thread's current Log, which stores it if capturing and then passes it to
 * the sink, or to stderr when there is no sink. Without a current log the static shorthands drop
 * the line.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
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
    // Indexed by LogLevel, so the order must match the enum.
    static constexpr const char* kNames[] = {"info", "warning", "error"};
    // A string_view need not end in a null character, so the precision limits the read to its
    // size.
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
