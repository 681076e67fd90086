#pragma once

#include <sys/types.h>

#include <string>

namespace testsupport {

// A private X server for tests that open windows: started once per test process on a free
// display (Xvfb picks it), 1920 x 1920 x 24 so that a full-HD window of either orientation fits
// (the game reduces a window larger than the display), with DISPLAY pointed at it; it stops when
// the process ends. Tests never draw on the developer's own display.
class XvfbDisplay {
public:
    enum class State { Ready, NotInstalled, Failed };
    static State Ensure(std::string& reason);
    // One more server, of the test's own to end (the environment is left as it is): its pid and
    // display name, or 0 with the reason. It too ends with the test process.
    static pid_t StartAnother(std::string& display, std::string& reason);
};

}  // namespace testsupport

// In a test or fixture SetUp: skips when Xvfb is not installed, fails when it will not start.
#define ORBFUSE_REQUIRE_DISPLAY()                                           \
    do {                                                                    \
        std::string orbfuseDisplayReason;                                   \
        switch (::testsupport::XvfbDisplay::Ensure(orbfuseDisplayReason)) { \
            case ::testsupport::XvfbDisplay::State::Ready:                  \
                break;                                                      \
            case ::testsupport::XvfbDisplay::State::NotInstalled:           \
                GTEST_SKIP() << orbfuseDisplayReason;                       \
            case ::testsupport::XvfbDisplay::State::Failed:                 \
                GTEST_FAIL() << orbfuseDisplayReason;                       \
        }                                                                   \
    } while (0)
