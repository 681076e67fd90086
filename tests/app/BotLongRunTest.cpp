// The whole game played by its built-in player for many minutes of game time, as CI runs it in
// the plain and the sanitizer builds: level-ups, awards, props, videos and the shop all come by,
// the run ends through the quit path, and nothing is reported on the way.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

TEST(BotLongRunTest, EightMinutesOfPlayThroughEveryPanelEndCleanly) {
    testsupport::TempDir data;
    const std::string summary = (data / "summary.json").string();
    testsupport::ProgramRun::Setup setup;
    setup.timeoutSeconds = 600;
    const auto run = testsupport::ProgramRun::Of(
        ORBFUSE_BINARY,
        {"--assets", ORBFUSE_TEST_ASSETS, "--headless", "--bot", "--seed", "5", "--frames", "30000",
         "--ads", "latency=0.5", "--data-dir", data.path().string(), "--summary", summary},
        setup);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;

    std::ifstream in(summary);
    const nlohmann::json s = nlohmann::json::parse(in);
    EXPECT_EQ(s["frames"], 30000);
    EXPECT_GE(s["drops"].get<int>(), 100);
    EXPECT_GE(s["fusions"].get<int>(), 80);
    EXPECT_GE(s["level"].get<int>(), 4) << "level-ups came and were answered";
    EXPECT_GE(s["maxSphere"].get<int>(), 512) << "awards came and were answered";
    EXPECT_GE(s["props"].get<int>(), 1);

    std::ifstream profile(data / "player_data");
    const nlohmann::json p = nlohmann::json::parse(profile);
    EXPECT_GE(p["playerAllSkin"].size(), 2u) << "a skin was bought in the shop";
}

}  // namespace
