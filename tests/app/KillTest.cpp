// The real game, killed outright at random moments again and again while the built-in player
// plays a board it was given, uses its props, earns coins (awards, videos) and spends them on
// skins: whatever moment it dies at, even just after a prop was pressed, the profile it leaves
// parses, nothing the player owned before is missing but what a recorded use took, a prop's
// stock never shows a spend whose effect the board does not, and the next start puts back
// exactly the board in the file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/ProgramRun.h"
#include "tests/app/SavedGame.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using testsupport::LaunchGame;
using testsupport::Slurp;
using testsupport::SavedGame;

namespace {

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

int Stock(const PlayerData& p, int id) {
    for (const auto& [prop, count] : p.propDic)
        if (prop == id)
            return count;
    return 0;
}

TEST(KillTest, AProfileKilledAtAnyMomentKeepsWhatThePlayerHasAndRestoresItsBoard) {
    testsupport::TempDir data;
    const fs::path summary = data / "summary.json";
    const fs::path analytics = data / "analytics.jsonl";
    // Bounded: the built-in player answers every panel and would otherwise play on for ever.
    const std::vector<std::string> botRun = {"--headless", "--bot",      "--frames",
                                             "6000",       "--data-dir", data.path().string()};
    using Clock = std::chrono::steady_clock;
    using Micros = std::chrono::microseconds;
    // How long a whole run lasts on this machine and build, from the latest run that ended by
    // itself, so that the kills land before, during and after the runs' saves alike however
    // fast or loaded the machine is.
    int status = 0;
    const auto began = Clock::now();
    const pid_t first = LaunchGame(botRun);
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    Micros runTime = std::chrono::duration_cast<Micros>(Clock::now() - began);
    std::mt19937 rng(20261231);
    // What the player owns, in coins: the bot spends them only on skins, so this never drops
    // unless a payment or a reward was lost.
    const int skinPrice = nlohmann::json::parse(
        Slurp(fs::path(ORBFUSE_TEST_ASSETS) / "Config/GameConfig.json"))["skinPrice"];
    const auto worth = [&](const PlayerData& p) {
        return p.coinNum +
               skinPrice * std::max<int>(0, static_cast<int>(p.playerAllSkin.size()) - 1);
    };
    int firstWorth = -1, lastWorth = -1;
    std::size_t skinsOwned = 0;
    const char* const kUse[] = {R"("OnUsePropEvent","params":{"Prop":"Bomb"})",
                                R"("OnUsePropEvent","params":{"Prop":"Needle"})"};

    // Runs that end before their kill do not count towards the kills wanted.
    constexpr int kKills = 40;
    constexpr int kMaxRounds = 200;
    int rounds = 0, killed = 0, afterPress = 0, ranToTheEnd = 0, spent = 0, spheresRestored = 0;
    for (int round = 0; killed < kKills && round < kMaxRounds; ++round, ++rounds) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Every round begins on a board of its own, with props to use on it.
        PlayerData planted = SavedGame::Read(data.path());
        planted.gameScene = SavedGame::Board(rng, std::uniform_int_distribution<int>(6, 20)(rng));
        planted.propDic = {{0, std::uniform_int_distribution<int>(1, 3)(rng)},
                           {1, std::uniform_int_distribution<int>(1, 3)(rng)}};
        SavedGame::Write(data.path(), planted);
        fs::remove(analytics);

        // Half the rounds are killed at a random moment, half a few milliseconds after the
        // built-in player presses a prop (a prop's whole effect takes some tens of them).
        const bool killAfterPress = round % 2 == 1;
        const Micros killAt(std::uniform_int_distribution<long>(0, runTime.count() * 11 / 10)(rng));
        const Micros afterPressDelay(std::uniform_int_distribution<long>(0, 8000)(rng));
        const auto start = Clock::now();
        const pid_t bot = LaunchGame(botRun);
        ASSERT_GT(bot, 0);
        pid_t ended = 0;
        auto deadline = killAfterPress ? Clock::time_point::max() : start + killAt;
        while (ended == 0 && Clock::now() < deadline) {
            ended = ::waitpid(bot, &status, WNOHANG);
            if (killAfterPress && deadline == Clock::time_point::max() &&
                Slurp(analytics).find("OnClickPropEvent") != std::string::npos)
                deadline = Clock::now() + afterPressDelay;
            std::this_thread::sleep_for(Micros(100));
        }
        if (ended == 0) {
            ::kill(bot, SIGKILL);
            ASSERT_EQ(::waitpid(bot, &status, 0), bot);
        }
        if (WIFSIGNALED(status)) {
            ++killed;
            afterPress += killAfterPress;
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            ++ranToTheEnd;
            runTime = std::chrono::duration_cast<Micros>(Clock::now() - start);
        }

        // The profile left behind parses as it stands and holds everything the player had.
        const PlayerData left = SavedGame::Read(data.path());
        EXPECT_GE(worth(left), worth(planted))
            << "coins " << left.coinNum << ", skins " << left.playerAllSkin.size();
        for (int skin : planted.playerAllSkin)
            EXPECT_NE(std::find(left.playerAllSkin.begin(), left.playerAllSkin.end(), skin),
                      left.playerAllSkin.end())
                << "skin " << skin;
        const std::string reports = Slurp(analytics);
        for (int id : {0, 1}) {
            SCOPED_TRACE("prop " + std::to_string(id));
            const int uses = Count(reports, kUse[id]);
            EXPECT_GE(Stock(left, id), Stock(planted, id) - uses) << "a prop lost unused";
            // A spend in the file comes with the board its use left, never the one before it.
            if (Stock(left, id) < Stock(planted, id)) {
                ++spent;
                EXPECT_FALSE(SavedGame::SameBoard(left.gameScene, planted.gameScene, 1e-4f))
                    << "the prop is gone from the stock but its effect from the board";
            }
        }
        lastWorth = worth(left);
        if (firstWorth < 0)
            firstWorth = worth(planted);
        skinsOwned = left.playerAllSkin.size();

        // The next start puts back the board in the file, sphere for sphere, and its quit after
        // one frame writes that board again with the stock untouched.
        fs::remove(summary);
        const pid_t next = LaunchGame({"--headless", "--frames", "1", "--data-dir",
                                       data.path().string(), "--summary", summary.string()});
        ASSERT_EQ(::waitpid(next, &status, 0), next);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        const auto counts = nlohmann::json::parse(Slurp(summary));
        EXPECT_EQ(counts["restoredSpheres"].get<std::size_t>(), left.gameScene.size());
        const PlayerData restored = SavedGame::Read(data.path());
        EXPECT_TRUE(SavedGame::SameBoard(restored.gameScene, left.gameScene, 0.05f))
            << left.gameScene.size() << " saved, " << restored.gameScene.size() << " restored";
        EXPECT_EQ(restored.propDic, left.propDic);
        spheresRestored += static_cast<int>(restored.gameScene.size());
        // Nothing was ever taken for damaged, and what killed saves left behind is cleared.
        EXPECT_EQ(SavedGame::Leftovers(data.path()), std::vector<std::string>{});
    }
    std::cout << "[ figures  ] a whole run took " << runTime.count() / 1000 << " ms last; "
              << rounds << " rounds: " << killed << " killed (" << afterPress
              << " just after a prop press), " << ranToTheEnd
              << " ran to their end before the kill; " << spent << " props spent in the file; "
              << spheresRestored << " spheres restored in all; worth " << firstWorth << " to "
              << lastWorth << " coins, " << skinsOwned << " skins\n";
    EXPECT_EQ(killed, kKills);
    EXPECT_GE(afterPress, kKills / 4) << "kills right after a prop press";
    EXPECT_GT(spent, 0) << "props were used and saved across the kills";
    EXPECT_GT(lastWorth, firstWorth) << "rewards were earned across the kills";
    EXPECT_GE(skinsOwned, 2u) << "a skin was bought across the kills";
}

}  // namespace
