// The program as a player starts it from a shell: every complaint about what was typed is one
// line that names the problem and points to --help, and what the run could not do (write its
// summary or screenshot, find its assets, open a sound device) is said in one line too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/XvfbDisplay.h"

namespace fs = std::filesystem;
using testsupport::ProgramRun;

namespace {

// GoogleTest builds a new fixture for each test, so no profile carries over from one test to the
// next. The program runs as a separate process, and a test sees just its exit status, its two
// output streams and the files it leaves.
class CommandLineTest : public ::testing::Test {
protected:
    // The game with its build's assets and a fresh data folder.
    ProgramRun Game(std::vector<std::string> args, ProgramRun::Setup setup = {}) {
        // The fixture's options go in front, so one that a test passes again comes later and wins.
        args.insert(args.begin(), {"--assets", ORBFUSE_TEST_ASSETS, "--data-dir", data.path()});
        return ProgramRun::Of(ORBFUSE_BINARY, args, setup);
    }

    // A window on the test's own X server, its sound on a device that is not there.
    ProgramRun::Setup Windowed(std::string audioDriver = "dummy") {
        ProgramRun::Setup s;
        s.env["SDL_AUDIODRIVER"] = audioDriver;
        // This name matters to a driver that opens real devices, such as "alsa". The dummy driver
        // discards the sound, so windowed tests can expect an empty standard error.
        s.env["AUDIODEV"] = "orbfuse-test-no-such-device";
        // A sanitizer build's exit scan takes the graphics libraries' lifetime allocations for
        // leaks (see tests/support/XvfbDisplay.cpp); the windowed program runs without it.
        s.env["ASAN_OPTIONS"] = "detect_leaks=0";
        return s;
    }

    // A failed ASSERT leaves this helper only, not the test that called it, so callers go on with
    // their own checks. It also guards lines[0] against an empty output.
    static void ExpectOneLine(const ProgramRun& run, int status, const std::string& fragment) {
        EXPECT_EQ(run.status, status);
        const auto lines = run.errLines();
        ASSERT_EQ(lines.size(), 1u) << run.err;
        // With a start position of 0, rfind can match at index 0 alone, which makes this a test of
        // the prefix.
        EXPECT_EQ(lines[0].rfind("orbfuse: ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(fragment), std::string::npos) << lines[0];
        EXPECT_LT(lines[0].size(), 200u) << "a short line, not a dump: " << lines[0];
    }

    testsupport::TempDir data;
};

// Run without Game(): the version must come out with no assets or data folder named.
TEST_F(CommandLineTest, VersionIsOneLineOnStandardOutput) {
    const ProgramRun run = ProgramRun::Of(ORBFUSE_BINARY, {"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "orbfuse " ORBFUSE_VERSION "\n");
    EXPECT_EQ(run.err, "");
}

// The help fits a terminal of 80 columns and says where the profile lives by default.
TEST_F(CommandLineTest, TheHelpFitsEightyColumnsAndNamesTheDefaultDataFolder) {
    const ProgramRun run = ProgramRun::Of(ORBFUSE_BINARY, {"--help"});
    EXPECT_EQ(run.status, 0);
    std::istringstream lines(run.out);
    // The count proves that the loop saw a real help text; empty output would pass the width check
    // without a single comparison.
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        EXPECT_LE(line.size(), 80u) << line;
    EXPECT_GT(count, 20) << run.out;
    for (const char* says :
         {"--data-dir", "XDG_DATA_HOME", "~/.local/share/OrbFuse/OrbFuse", "--screenshot-frame"})
        EXPECT_NE(run.out.find(says), std::string::npos) << says;
}

// Each case calls the program directly, because Game() would add an --assets of its own to the
// cases about that option. Exit status 2 marks a bad command line; a run that was accepted and
// then failed ends with 1.
TEST_F(CommandLineTest, EveryBadOptionIsOneLineNamingItAndPointingToHelp) {
    // Far more digits than any integer type holds. The complaint must still fit the 200 characters
    // that ExpectOneLine allows, so it cannot repeat the whole value.
    const std::string tooLong(5000, '9');
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // Several values sit just past a limit: 9223372036854775808 is 2^63, one more than a signed
    // 64-bit integer holds, and 18446744073709551616 is 2^64, one more than an unsigned one holds.
    // Frame 31 of a 30-frame run is likewise the first that never comes. The text in says may be
    // any part of the line.
    const Case cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--bogus=3"}, "unknown option \"--bogus\""},
        {{"--headless", "extra"}, "unexpected argument \"extra\""},
        {{"--frames", "abc"}, "--frames: \"abc\" is not a whole number"},
        {{"--frames", "1.5"}, "\"1.5\" is not a whole number"},
        {{"--frames", "-1"}, "--frames: needs a whole number of 0 or more, not \"-1\""},
        {{"--frames", "9223372036854775808"}, "--frames: \"9223372036854775808\" is too large"},
        {{"--frames", tooLong}, "is too large"},
        {{"--seed", "18446744073709551616"}, "--seed: \"18446744073709551616\" is too large"},
        {{"--seed", "-1"}, "--seed: \"-1\" is not a whole number"},
        {{"--screenshot-frame", "0"}, "needs a whole number of 1 or more, not \"0\""},
        {{"--window", "10x10"}, "each side must be from 64 to 8192 points"},
        {{"--window", "99999999999x960"}, "expected WIDTHxHEIGHT"},
        {{"--window", "big"}, "expected WIDTHxHEIGHT"},
        {{"--lang", "French"}, "\"French\" is not a language of the game"},
        {{"--bot", "--bot-aim", "101"},
         "--bot-aim: needs a whole number from 0 to 100, not \"101\""},
        {{"--bot-aim", "50"}, "--bot-aim requires --bot"},
        {{"--assets", "/nonexistent-orbfuse-assets"}, "there is no folder"},
        {{"--frames"}, "--frames needs a value"},
        {{"--seed="}, "--seed needs a value"},
        {{"--summary", "--headless"}, "--summary needs a value"},
        {{"--summary", "/nonexistent-orbfuse-folder/run.json"}, "there is no folder"},
        {{"--summary", "/"}, "is a folder, not a file"},
        {{"--screenshot", "shot.png", "--headless"}, "--screenshot needs a window"},
        {{"--screenshot", "shot.png", "--frames", "30"}, "would never be taken"},
        {{"--screenshot", "shot.png", "--screenshot-frame", "31", "--frames", "30"},
         "after frame 31 would never be taken"},
    };
    for (const Case& c : cases) {
        // The trace names the failing case; cutting each argument to 30 characters keeps the 5000
        // digits out of the report.
        std::string shown;
        for (const auto& a : c.args)
            shown += a.substr(0, 30) + " ";
        SCOPED_TRACE(shown);
        const ProgramRun run = ProgramRun::Of(ORBFUSE_BINARY, c.args);
        ExpectOneLine(run, 2, c.says);
        EXPECT_NE(run.err.find("(see orbfuse --help)"), std::string::npos);
        EXPECT_EQ(run.out, "") << "no help dump";
    }
}

// The comma in the searched text matters: without it, a summary with 30 or 300 frames would match
// as well.
TEST_F(CommandLineTest, AnOptionGivenTwiceTakesTheLaterValue) {
    const fs::path summary = data / "run.json";
    const ProgramRun run =
        Game({"--headless", "--frames", "500", "--frames", "3", "--summary", summary.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    std::ifstream in(summary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("\"frames\": 3,"), std::string::npos) << text;
}

TEST_F(CommandLineTest, ASummaryThatCannotBeWrittenFailsTheRun) {
    // On Linux /dev/full opens normally and refuses each write with "no space left", so the
    // failure appears while writing, after the options have been accepted. Hence status 1 and not
    // 2.
    const ProgramRun run = Game({"--headless", "--frames", "2", "--summary", "/dev/full"});
    ExpectOneLine(run, 1, "cannot write the summary to /dev/full");
}

TEST_F(CommandLineTest, MissingAssetsBesideTheProgramAreOneLineAndExitOne) {
    testsupport::TempDir elsewhere;
    // The program is copied alone into an empty folder, so a search beside it finds no assets.
    const fs::path copy = elsewhere / "orbfuse";
    fs::copy_file(ORBFUSE_BINARY, copy);
    ProgramRun::Setup setup;
    setup.workDir = elsewhere.path();
    // Set here so that the result does not depend on the environment the tests were started from.
    setup.env["ORBFUSE_ASSETS"] = "";
    // Game() would name the assets folder outright, and the search beside the program would not be
    // tested.
    const ProgramRun run = ProgramRun::Of(
        copy, {"--headless", "--frames", "1", "--data-dir", data.path().string()}, setup);
    ExpectOneLine(
        run, 1,
        "the game's assets are missing: no assets/ folder beside " + elsewhere.path().string());
}

TEST_F(CommandLineTest, WithoutADisplayTheWindowIsOneLineSuggestingHeadless) {
    ProgramRun::Setup setup;
    // Both variables are overridden, since a desktop session may offer X11, Wayland or both.
    setup.env["DISPLAY"] = "";
    setup.env["WAYLAND_DISPLAY"] = "";
    const ProgramRun run = Game({"--frames", "1"}, setup);
    ExpectOneLine(run, 1, "cannot open the game window");
    EXPECT_NE(run.err.find("use --headless"), std::string::npos) << run.err;
}

TEST_F(CommandLineTest, WithoutASoundDeviceTheGameSaysOnceThatItIsSilent) {
    ORBFUSE_REQUIRE_DISPLAY();
    // ALSA, asked for a device that does not exist, lists its failures on standard error.
    const ProgramRun run = Game({"--frames", "2"}, Windowed("alsa"));
    // Status 0: missing sound is reported but does not fail the run. The count of one line also
    // catches messages from ALSA that slip through.
    ExpectOneLine(run, 0, "the game is silent");
}

TEST_F(CommandLineTest, AScreenshotIsSavedOnItsFrameAndAFailedOneFailsTheRun) {
    ORBFUSE_REQUIRE_DISPLAY();
    const fs::path shot = data / "last.png";
    // Frame 3 of 3 is the last one, so the picture has to be taken before the run ends.
    const ProgramRun saved = Game(
        {"--frames", "3", "--screenshot", shot.string(), "--screenshot-frame", "3"}, Windowed());
    EXPECT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(saved.err, "");
    EXPECT_GT(fs::file_size(shot), 1000u);

    // The other end of the range: the first frame is also the only one.
    const ProgramRun first = Game(
        {"--frames", "1", "--screenshot", (data / "first.png").string(), "--screenshot-frame", "1"},
        Windowed());
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_TRUE(fs::exists(data / "first.png"));

    // The picture is due early in a long run, and its failure alone must turn the exit status to
    // 1.
    const ProgramRun failed = Game(
        {"--frames", "600", "--screenshot", "/dev/full", "--screenshot-frame", "2"}, Windowed());
    ExpectOneLine(failed, 1, "cannot save the screenshot to /dev/full");
}

// A windowed screenshot steps game time by a fixed 1/60 s a frame: the same seed and frame give
// the same picture, however fast the machine draws.
TEST_F(CommandLineTest, AScreenshotOfAFrameIsTheSamePictureOnEveryRun) {
    ORBFUSE_REQUIRE_DISPLAY();
    std::vector<std::string> pictures;
    for (int run = 0; run < 2; ++run) {
        // Each run gets its own data folder; a profile saved by the first could change how the
        // second starts. Game() would share one folder between them.
        testsupport::TempDir own;
        const fs::path shot = own / "shot.png";
        const ProgramRun r = ProgramRun::Of(
            ORBFUSE_BINARY,
            {"--assets", ORBFUSE_TEST_ASSETS, "--data-dir", own.path().string(), "--bot", "--seed",
             "2", "--frames", "240", "--screenshot", shot.string(), "--screenshot-frame", "240"},
            Windowed());
        ASSERT_EQ(r.status, 0) << r.err;
        std::ifstream in(shot, std::ios::binary);
        pictures.emplace_back((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
        // Two empty or cut-off files could compare equal, so the size is checked first.
        ASSERT_GT(pictures.back().size(), 1000u);
    }
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print the bytes of both pictures on a
    // mismatch.
    EXPECT_TRUE(pictures[0] == pictures[1]) << "two runs, two pictures of frame 240";
}

}  // namespace
