// The layout the program reports in its --summary, and the window it opens at a size larger than
// the display.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/app/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/XvfbDisplay.h"

namespace fs = std::filesystem;
using testsupport::ProgramRun;

namespace {

class LayoutSummaryTest : public ::testing::Test {
protected:
    // The game with its build's assets, a fresh data folder and a summary; windowed runs on
    // the test's own X server, their sound on no device.
    nlohmann::json Run(std::vector<std::string> args, bool windowed, ProgramRun* out = nullptr) {
        const testsupport::TempDir data;
        const fs::path summary = data / "summary.json";
        args.insert(args.begin(), {"--assets", ORBFUSE_TEST_ASSETS, "--data-dir", data.path(),
                                   "--summary", summary.string()});
        if (!windowed)
            args.push_back("--headless");
        ProgramRun::Setup setup;
        setup.env["SDL_AUDIODRIVER"] = "dummy";
        setup.env["ASAN_OPTIONS"] = "detect_leaks=0";
        const ProgramRun run = ProgramRun::Of(ORBFUSE_BINARY, args, setup);
        EXPECT_EQ(run.status, 0) << run.err;
        if (out)
            *out = run;
        std::ifstream in(summary);
        if (!in)
            return {};
        return nlohmann::json::parse(in, nullptr, false)["layout"];
    }
    static void ExpectSameRect(const nlohmann::json& a, const nlohmann::json& b, const char* part) {
        ASSERT_TRUE(a.is_array() && b.is_array()) << part;
        ASSERT_EQ(a.size(), b.size()) << part;
        for (std::size_t i = 0; i < a.size(); ++i)
            EXPECT_NEAR(a[i].get<double>(), b[i].get<double>(), 0.5) << part << "[" << i << "]";
    }
};

// A headless run lays the play area out at its --window size exactly as the window does, so a
// tool can check a layout without a display.
TEST_F(LayoutSummaryTest, HeadlessAndWindowedReportTheSameLayout) {
    ORBFUSE_REQUIRE_DISPLAY();
    const std::vector<std::string> args = {"--window", "1280x720", "--frames", "90"};
    const nlohmann::json headless = Run(args, false);
    const nlohmann::json windowed = Run(args, true);
    ASSERT_TRUE(headless.is_object()) << headless.dump();
    ASSERT_TRUE(windowed.is_object()) << windowed.dump();
    EXPECT_EQ(headless["window"], nlohmann::json::array({1280, 720}));
    for (const char* part : {"window", "tray", "hud"})
        ExpectSameRect(headless[part], windowed[part], part);
    for (const char* part : {"tray", "hud", "props", "banner"})
        EXPECT_EQ(headless[part].size(), 4u) << part;
}

TEST_F(LayoutSummaryTest, AWindowLargerThanTheDisplayIsReducedToItWithALine) {
    ORBFUSE_REQUIRE_DISPLAY();
    ProgramRun run;
    const nlohmann::json layout = Run({"--window", "8192x8192", "--frames", "3"}, true, &run);
    ASSERT_TRUE(layout.is_object()) << run.err;
    // The tests' display is 1920 x 1920, all of it usable.
    EXPECT_EQ(layout["window"], nlohmann::json::array({1920, 1920}));
    EXPECT_NE(run.err.find("orbfuse: the window 8192x8192 is larger than the display"),
              std::string::npos)
        << run.err;
}

}  // namespace
