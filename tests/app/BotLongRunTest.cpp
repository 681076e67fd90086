// The whole game played by its built-in player for many minutes of game time, as CI runs it in
// the plain and the sanitizer builds: level-ups, awards, props, videos, the shop, lost rounds,
// revives and fresh starts all come by, the run ends through the quit path, nothing is reported
// on the way, and memory holds.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/app/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

struct LongRun {
    nlohmann::json summary;
    nlohmann::json profile;
};

// A run of so many frames of game time with the given extra options; fails the test on a
// report.
LongRun Play(int frames, const std::vector<std::string>& extra) {
    testsupport::TempDir data;
    const std::string summary = (data / "summary.json").string();
    std::vector<std::string> args = {"--assets",   ORBFUSE_TEST_ASSETS, "--headless",
                                     "--bot",      "--frames",          std::to_string(frames),
                                     "--data-dir", data.path(),         "--summary",
                                     summary};
    args.insert(args.end(), extra.begin(), extra.end());
    testsupport::ProgramRun::Setup setup;
    setup.timeoutSeconds = 600;
    const auto run = testsupport::ProgramRun::Of(ORBFUSE_BINARY, args, setup);
    LongRun out;
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
    std::ifstream in(summary), profile(data / "player_data");
    out.summary = nlohmann::json::parse(in, nullptr, false);
    out.profile = nlohmann::json::parse(profile, nullptr, false);
    EXPECT_EQ(out.summary["frames"], frames);
    EXPECT_GE(out.profile["playerAllSkin"].size(), 2u) << "a skin was bought in the shop";
#ifndef __SANITIZE_ADDRESS__
    // The sanitizer keeps freed memory aside on purpose; elsewhere the second half of the run
    // needs no more than the first, and the whole run stays in the headless budget.
    const nlohmann::json& kb = out.summary["residentKB"];
    EXPECT_LE(kb["end"].get<int>() - kb["halfway"].get<int>(), 2048) << kb;
    EXPECT_LE(kb["peak"].get<int>(), 60 * 1024) << kb;
#endif
    return out;
}

TEST(BotLongRunTest, EightMinutesOfPlayThroughEveryPanelEndCleanly) {
    const LongRun run = Play(30000, {"--seed", "1", "--ads", "latency=0.5"});
    const nlohmann::json& s = run.summary;
    EXPECT_GE(s["drops"].get<int>(), 100);
    EXPECT_GE(s["fusions"].get<int>(), 80);
    EXPECT_GE(s["level"].get<int>(), 4) << "level-ups came and were answered";
    EXPECT_GE(s["maxSphere"].get<int>(), 512) << "awards came and were answered";
    EXPECT_GE(s["props"].get<int>(), 1);
}

// Sixteen minutes of a careless player with videos that often fail to load: it loses, is
// revived by a video when one is there and starts again when none is.
TEST(BotLongRunTest, ACarelessPlayerLosesRevivesAndStartsAgain) {
    const LongRun run =
        Play(60000, {"--seed", "6", "--bot-aim", "0", "--ads", "latency=0.5,fill=0.6"});
    const nlohmann::json& s = run.summary;
    EXPECT_GE(s["deaths"].get<int>(), 3);
    EXPECT_GE(s["revives"].get<int>(), 1);
    EXPECT_GE(s["restarts"].get<int>(), 1);
    EXPECT_GE(s["level"].get<int>(), 4);
    EXPECT_GE(s["maxSphere"].get<int>(), 512);
}

}  // namespace
