// A window hidden or minimised the moment it appears: the game goes on at a slow tick, so a run
// of so many frames still comes to its end, through the normal quit, with every frame counted.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "tests/app/DesktopWindow.h"
#include "tests/app/SavedGame.h"
#include "tests/support/TempDir.h"
#include "tests/support/XvfbDisplay.h"

namespace {

using Clock = std::chrono::steady_clock;
using testsupport::DesktopWindow;

TEST(HiddenWindowTest, AFramesRunWhoseWindowIsHiddenAtOnceStillEnds) {
    ORBFUSE_REQUIRE_DISPLAY();
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // see WindowKillTest
    // At the slow tick these frames take a few seconds; a run that stopped with its window
    // would take for ever.
    constexpr int kFrames = 40;
    const auto kPatience = std::chrono::seconds(60);
    enum Action { Hide, Minimise };
    for (const Action action : {Hide, Minimise}) {
        SCOPED_TRACE(action == Hide ? "hidden" : "minimised");
        const testsupport::TempDir data;
        const std::filesystem::path summary = data / "summary.json";
        const pid_t game = testsupport::LaunchGame({"--data-dir", data.path().string(), "--window",
                                                    "270x480", "--frames", std::to_string(kFrames),
                                                    "--summary", summary.string()});
        ASSERT_GT(game, 0);
        DesktopWindow desktop;
        ASSERT_TRUE(desktop.open());
        const auto launched = Clock::now();
        // Hidden once shown: hidden before, it would be shown by the program after.
        bool seen = false;
        while (!(seen = desktop.Find(game) && desktop.Viewable()) &&
               Clock::now() - launched < kPatience)
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        if (seen) {
            if (action == Hide)
                desktop.Hide();
            else
                desktop.Minimise();
            desktop.Flush();
        }
        int status = 0;
        pid_t ended = 0;
        while ((ended = ::waitpid(game, &status, WNOHANG)) == 0 &&
               Clock::now() - launched < kPatience)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (ended == 0) {
            ::kill(game, SIGKILL);
            ::waitpid(game, &status, 0);
        }
        EXPECT_TRUE(seen) << "the game's window never appeared";
        ASSERT_NE(ended, 0) << "the run of " << kFrames << " frames did not end while hidden";
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        std::ifstream in(summary);
        ASSERT_TRUE(in) << "no summary";
        EXPECT_EQ(nlohmann::json::parse(in)["frames"].get<int>(), kFrames);
    }
}

}  // namespace
