// The real game, killed outright at random moments again and again while the built-in player
// earns coins (awards, videos) and spends them on skins: whatever moment it dies at, the profile
// it leaves parses, no coin paid and no reward earned goes missing, and the next start succeeds
// and puts the saved board back.
#include <fcntl.h>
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

#include "engine/device/AtomicFile.h"
#include "game/player/PlayerDataJson.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Starts the game with these arguments, its output thrown away.
pid_t Launch(const std::vector<std::string>& args) {
    std::vector<std::string> all = {ORBFUSE_BINARY, "--assets", ORBFUSE_TEST_ASSETS};
    all.insert(all.end(), args.begin(), args.end());
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(KillTest, AProfileKilledAtAnyMomentStillStartsAndRestores) {
    testsupport::TempDir data;
    const fs::path profile = data / "player_data";
    const fs::path summary = data / "summary.json";
    // Bounded: the built-in player answers every panel and would otherwise play on for ever.
    const std::vector<std::string> botRun = {"--headless", "--bot",      "--frames",
                                             "3000",       "--data-dir", data.path().string()};
    using Clock = std::chrono::steady_clock;
    using Micros = std::chrono::microseconds;
    // How long a whole run lasts on this machine and build, from the latest run that ended by
    // itself, so that the kills land before, during and after the runs' saves alike however
    // fast or loaded the machine is.
    int status = 0;
    const auto began = Clock::now();
    const pid_t first = Launch(botRun);
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    Micros runTime = std::chrono::duration_cast<Micros>(Clock::now() - began);
    std::mt19937 rng(20261224);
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

    // Runs that end before their kill do not count towards the kills wanted.
    constexpr int kKills = 40;
    constexpr int kMaxRounds = 200;
    int rounds = 0, killed = 0, ranToTheEnd = 0, boardsRestored = 0, spheresRestored = 0;
    for (int round = 0; killed < kKills && round < kMaxRounds; ++round, ++rounds) {
        SCOPED_TRACE("round " + std::to_string(round));
        const Micros killAt(std::uniform_int_distribution<long>(0, runTime.count() * 11 / 10)(rng));
        const auto start = Clock::now();
        const pid_t bot = Launch(botRun);
        ASSERT_GT(bot, 0);
        pid_t ended = 0;
        while (ended == 0 && Clock::now() - start < killAt) {
            ended = ::waitpid(bot, &status, WNOHANG);
            std::this_thread::sleep_for(Micros(200));
        }
        if (ended == 0) {
            ::kill(bot, SIGKILL);
            ASSERT_EQ(::waitpid(bot, &status, 0), bot);
        }
        if (WIFSIGNALED(status)) {
            ++killed;
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            ++ranToTheEnd;
            runTime = std::chrono::duration_cast<Micros>(Clock::now() - start);
        }

        // The profile left behind parses as it stands.
        std::size_t saved = 0;
        {
            std::string error;
            std::vector<std::string> repairs;
            const auto read = PlayerDataJson::Read(Slurp(profile), error, repairs);
            ASSERT_TRUE(read) << error;
            EXPECT_TRUE(repairs.empty());
            saved = read->gameScene.size();
            EXPECT_GE(worth(*read), lastWorth)
                << "coins " << read->coinNum << ", skins " << read->playerAllSkin.size();
            lastWorth = worth(*read);
            if (firstWorth < 0)
                firstWorth = lastWorth;
            skinsOwned = read->playerAllSkin.size();
        }
        // The next start succeeds and puts back the board it found.
        fs::remove(summary);
        const pid_t next = Launch({"--headless", "--frames", "2", "--data-dir",
                                   data.path().string(), "--summary", summary.string()});
        ASSERT_EQ(::waitpid(next, &status, 0), next);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        const auto counts = nlohmann::json::parse(Slurp(summary));
        EXPECT_EQ(counts["restoredSpheres"].get<std::size_t>(), saved);
        boardsRestored += saved > 0;
        spheresRestored += static_cast<int>(saved);
        // Nothing was ever taken for damaged, and what killed saves left behind is cleared.
        for (const auto& entry : fs::directory_iterator(data.path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find(".damaged"), std::string::npos) << name;
            EXPECT_NE(name.rfind(".player_data.tmp-", 0), 0u) << name;
        }
    }
    std::cout << "[ figures  ] a whole run took " << runTime.count() / 1000 << " ms last; "
              << rounds << " rounds: " << killed << " killed, " << ranToTheEnd
              << " ran to their end before the kill; " << boardsRestored
              << " starts restored a board, " << spheresRestored << " spheres in all; worth "
              << firstWorth << " to " << lastWorth << " coins, " << skinsOwned << " skins\n";
    EXPECT_EQ(killed, kKills);
    EXPECT_GT(boardsRestored * 2, rounds);
    EXPECT_GT(lastWorth, firstWorth) << "rewards were earned across the kills";
    EXPECT_GE(skinsOwned, 2u) << "a skin was bought across the kills";
}

}  // namespace
