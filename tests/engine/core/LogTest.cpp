/*
 * Checks that a log line costs nothing while nobody wants it and is joined correctly when somebody
 * does. Callers pass the pieces separately, so the text need only be built when the log is active,
 * through either capture or the enabled flag.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/run/Runtime.h"

namespace {

// The game logs a lot with the log off: such a line must not even build its text.
TEST(Log, ALineWhileTheLogIsOffCostsNoAllocation) {
    engine::Runtime runtime;
    ASSERT_FALSE(engine::Log::Active());
    // Built before the allocation scope opens, so its own storage is not counted. Forty characters
    // exceed the usual small-string buffer, so a copy of it would show up as an allocation.
    const std::string name(40, 'x');
    bench::AllocationScope allocs;
    engine::Log::Info("保存场景共", 12, "个球");
    engine::Log::Warning("sphere ", name, " at ", 1.25f, ' ', std::int64_t{-7});
    engine::Log::Error("plain text is free too");
    EXPECT_EQ(allocs.Count(), 0u);
}

TEST(Log, PiecesAreJoinedExactlyWhenTheLineIsKept) {
    struct Case {
        bool capture;
        bool enabled;
        bool kept;
    };
    // Either switch alone must keep the line: the first case only enables the log, the second only
    // captures.
    for (const Case c : {Case{false, true, true}, Case{true, false, true}}) {
        engine::Runtime runtime;
        engine::Log& log = runtime.log();
        std::string written;
        log.SetSink([&](engine::LogLevel, std::string_view text) { written = text; });
        if (c.capture)
            log.StartCapture();
        log.SetEnabled(c.enabled);
        EXPECT_EQ(engine::Log::Active(), c.kept);
        engine::Log::Info("保存场景共", 12, "个球");
        engine::Log::Warning("v=", 0.1, ", f=", 1.5f, ", n=", -3L, ", c=", 'x', ", u=", 7u);
        if (c.capture) {
            ASSERT_EQ(log.Captured().size(), 2u);
            EXPECT_EQ(log.Captured()[0].text, "保存场景共12个球");
            EXPECT_EQ(log.Captured()[1].level, engine::LogLevel::Warning);
            EXPECT_EQ(log.Captured()[1].text, "v=0.1, f=1.5, n=-3, c=x, u=7");
        }
        if (c.enabled) {
            // The sink overwrites its string each time, so only the second line is left to
            // compare.
            EXPECT_EQ(written, "v=0.1, f=1.5, n=-3, c=x, u=7");
        }
    }
}

}  // namespace
