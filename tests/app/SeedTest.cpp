// Every launch deals a new game unless a seed is named, and the summary names the seed it
// dealt with, so that any game a player or the built-in player saw can be dealt again.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/app/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

// A short game of the built-in player on a fresh profile; its summary.
nlohmann::json Played(const std::vector<std::string>& extra) {
    testsupport::TempDir data;
    const std::string summary = (data / "summary.json").string();
    std::vector<std::string> args = {
        "--assets", ORBFUSE_TEST_ASSETS, "--headless", "--bot",     "--frames",
        "1500",     "--data-dir",        data.path(),  "--summary", summary};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto run = testsupport::ProgramRun::Of(ORBFUSE_BINARY, args);
    EXPECT_EQ(run.status, 0) << run.err;
    std::ifstream in(summary);
    return nlohmann::json::parse(in, nullptr, false);
}

// What the game dealt and how it went, without what the machine measured.
nlohmann::json Game(nlohmann::json summary) {
    for (const char* measured : {"seed", "wallSeconds", "residentKB"})
        summary.erase(measured);
    return summary;
}

TEST(SeedTest, LaunchesWithoutASeedDealNewGamesAndANamedSeedDealsTheSameAgain) {
    std::vector<nlohmann::json> launches;
    for (int i = 0; i < 3; ++i) {
        launches.push_back(Played({}));
        ASSERT_TRUE(launches.back()["seed"].is_number_unsigned()) << launches.back();
    }
    EXPECT_NE(launches[0]["seed"], launches[1]["seed"]);
    EXPECT_NE(launches[1]["seed"], launches[2]["seed"]);
    EXPECT_NE(launches[0]["seed"], launches[2]["seed"]);
    EXPECT_FALSE(Game(launches[0]) == Game(launches[1]) && Game(launches[1]) == Game(launches[2]))
        << "three launches, one game: " << launches[0];

    const std::uint64_t seed = launches[1]["seed"].get<std::uint64_t>();
    const nlohmann::json again = Played({"--seed", std::to_string(seed)});
    EXPECT_EQ(again["seed"].get<std::uint64_t>(), seed);
    EXPECT_EQ(Game(again), Game(launches[1])) << "the same seed deals the same game";
    EXPECT_GT(again["drops"].get<int>(), 5) << "a game was played";
}

}  // namespace
