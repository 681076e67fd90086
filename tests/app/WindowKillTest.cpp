// The real game in its window on the tests' own X server: hidden, minimised or asked to close at
// a random moment of its first second, when the stored board may not be placed yet, then killed
// at a random moment later. Whatever the moment, the stored board is never lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>

#include "tests/app/DesktopWindow.h"
#include "tests/app/SavedGame.h"
#include "tests/support/TempDir.h"
#include "tests/support/XvfbDisplay.h"

namespace fs = std::filesystem;
using testsupport::DesktopWindow;
using testsupport::LaunchGame;
using testsupport::SavedGame;

namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

int Sum(const std::vector<SceneSphereData>& board) {
    int sum = 0;
    for (const SceneSphereData& s : board)
        sum += s.name;
    return sum;
}

TEST(WindowKillTest, HidingMinimisingOrClosingTheWindowEarlyNeverLosesTheStoredBoard) {
    ORBFUSE_REQUIRE_DISPLAY();
    // A sanitizer build's exit scan takes the graphics libraries' lifetime allocations for leaks
    // (see tests/support/XvfbDisplay.cpp); the windowed program runs without it.
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    testsupport::TempDir data;
    const fs::path summary = data / "summary.json";
    std::mt19937 rng(20261231);
    enum Action { Hide, Minimise, Close };
    const char* const kNames[] = {"hidden", "minimised", "closed"};
    constexpr int kRounds = 24;
    int found = 0, killed = 0, exited = 0;
    for (int round = 0; round < kRounds; ++round) {
        const Action action = static_cast<Action>(round % 3);
        SCOPED_TRACE("round " + std::to_string(round) + ", " + kNames[action]);
        PlayerData planted;
        planted.currentSkin = 3;
        planted.playerAllSkin = {3};
        planted.isPingFen = 0;
        planted.gameScene = SavedGame::Board(rng, std::uniform_int_distribution<int>(6, 20)(rng));
        SavedGame::Write(data.path(), planted);

        const Millis actAt(std::uniform_int_distribution<int>(0, 1000)(rng));
        const Millis killAt = actAt + Millis(std::uniform_int_distribution<int>(50, 1500)(rng));
        const pid_t game = LaunchGame({"--data-dir", data.path().string(), "--window", "270x480"});
        ASSERT_GT(game, 0);
        DesktopWindow desktop;
        ASSERT_TRUE(desktop.open());
        // The moments count from the window's appearance.
        const auto launched = Clock::now();
        bool seen = false;
        while (!(seen = desktop.Find(game)) && Clock::now() - launched < std::chrono::seconds(20))
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        EXPECT_TRUE(seen) << "the game's window never appeared";
        const auto shown = Clock::now();
        found += seen;
        int status = 0;
        pid_t ended = 0;
        bool acted = false;
        while (ended == 0 && Clock::now() - shown < killAt) {
            if (!acted && Clock::now() - shown >= actAt) {
                acted = true;
                if (action == Hide)
                    desktop.Hide();
                else if (action == Minimise)
                    desktop.Minimise();
                else
                    desktop.Close();
                desktop.Flush();
            }
            ended = ::waitpid(game, &status, WNOHANG);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        if (ended == 0) {
            ::kill(game, SIGKILL);
            ASSERT_EQ(::waitpid(game, &status, 0), game);
            ++killed;
        } else {
            // Only the close asks the game to end; a hidden or minimised one plays on.
            EXPECT_EQ(action, Close) << "the game ended by itself";
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            ++exited;
        }

        // Nothing drops a sphere here, and a fusion keeps the sum of the numbers: the board in
        // the file is the planted one, or what physics made of it.
        const PlayerData left = SavedGame::Read(data.path());
        EXPECT_EQ(Sum(left.gameScene), Sum(planted.gameScene))
            << left.gameScene.size() << " spheres stored of " << planted.gameScene.size();
        fs::remove(summary);
        const pid_t next = LaunchGame({"--headless", "--frames", "1", "--data-dir",
                                       data.path().string(), "--summary", summary.string()});
        ASSERT_EQ(::waitpid(next, &status, 0), next);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        std::ifstream in(summary);
        EXPECT_EQ(nlohmann::json::parse(in)["restoredSpheres"].get<std::size_t>(),
                  left.gameScene.size());
    }
    std::cout << "[ figures  ] " << kRounds << " windows: " << killed << " killed after the "
              << "action, " << exited << " closed\n";
    EXPECT_EQ(found, kRounds);
}

}  // namespace
