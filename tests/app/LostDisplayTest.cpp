// The real game in its window when its X server goes away under it (the session ends, the server
// crashes): the program must end, but what the player did since the start is saved first. The
// board is otherwise written when the game pauses or quits, so without that save a lost display
// would lose every move of the run.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/app/SavedGame.h"
#include "tests/support/TempDir.h"
#include "tests/support/XvfbDisplay.h"

using testsupport::LaunchGame;
using testsupport::SavedGame;

namespace {

using Clock = std::chrono::steady_clock;

TEST(LostDisplayTest, TheBoardIsSavedBeforeTheGameEndsWithItsXServer) {
    ORBFUSE_REQUIRE_DISPLAY();
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    std::string display, reason;
    const pid_t server = testsupport::XvfbDisplay::StartAnother(display, reason);
    ASSERT_GT(server, 0) << reason;

    testsupport::TempDir data;
    // Two spheres planted in mid-air fall to the floor in the first second: the board stored at
    // the end tells whether the moved board was saved.
    PlayerData planted;
    planted.currentSkin = 3;
    planted.playerAllSkin = {3};
    planted.isPingFen = 0;
    planted.gameScene = {{2, "-0.9,0.4,0"}, {8, "0.9,1.2,0"}};
    SavedGame::Write(data.path(), planted);

    const std::string shared = ::getenv("DISPLAY");
    ::setenv("DISPLAY", display.c_str(), 1);
    const pid_t game = LaunchGame({"--data-dir", data.path().string(), "--window", "270x480"});
    ::setenv("DISPLAY", shared.c_str(), 1);
    ASSERT_GT(game, 0);

    int status = 0;
    pid_t ended = 0;
    const auto launched = Clock::now();
    while ((ended = ::waitpid(game, &status, WNOHANG)) == 0 &&
           Clock::now() - launched < std::chrono::seconds(4))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(ended, 0) << "the game ended before its display did, status " << status;
    ::kill(server, SIGKILL);
    ASSERT_EQ(::waitpid(server, nullptr, 0), server);

    while ((ended = ::waitpid(game, &status, WNOHANG)) == 0 &&
           Clock::now() - launched < std::chrono::seconds(30))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (ended == 0) {
        ::kill(game, SIGKILL);
        ::waitpid(game, &status, 0);
        FAIL() << "the game went on without its display";
    }
    // A lost display is a fault of the run, told as one.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    const PlayerData left = SavedGame::Read(data.path());
    ASSERT_EQ(left.gameScene.size(), planted.gameScene.size());
    EXPECT_FALSE(SavedGame::SameBoard(left.gameScene, planted.gameScene, 0.5f))
        << "the stored board is the planted one: nothing was saved as the display went";
    EXPECT_TRUE(SavedGame::Leftovers(data.path()).empty());
}

}  // namespace
