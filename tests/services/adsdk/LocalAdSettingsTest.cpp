/*
 * Turns text made of key=value pairs into settings for each ad format and checks how a settings
 * file and a command-line string combine. Some tests call Apply on a settings object and look at
 * the message it returns, which is absent on success. The others write a file into the test's data
 * folder and go through Load, which lays the command-line text over the file and can report
 * problems in a string. Messages are matched by fragments, so their full wording is left open.
 */
#include "services/adsdk/LocalAdSettings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/device/AtomicFile.h"
#include "tests/support/EngineTest.h"

namespace {

using services::AdFormat;
using services::LocalAdSettings;

class LocalAdSettingsTest : public testsupport::EngineTest {
protected:
    // Replaces whatever the file held. The stream is a temporary, so it is closed at the end of
    // the statement and the text is on disk before a following Load reads it.
    void WriteFile(const std::string& text) {
        std::ofstream(dataDir() / LocalAdSettings::kFileName) << text;
    }
};

TEST_F(LocalAdSettingsTest, TextSetsEveryFormatOrOneFormat) {
    LocalAdSettings s;
    ASSERT_EQ(s.Apply("fill=1,latency=1.5,reward.error=-2", "--ads"), std::nullopt);
    for (AdFormat f : {AdFormat::Banner, AdFormat::Reward, AdFormat::FullScreenVideo,
                       AdFormat::Splash, AdFormat::DrawFeed, AdFormat::Feed}) {
        EXPECT_EQ(s.For(f).latency, 1.5);
        EXPECT_EQ(s.For(f).fill, 1);
        // The plain keys reach all six formats, while the prefixed key changes Reward alone and
        // the others stay at 0.
        EXPECT_EQ(s.For(f).error, f == AdFormat::Reward ? -2 : 0);
    }

    // A format's own key wins over the plain one whatever the order; the rest are kept.
    ASSERT_EQ(
        s.Apply(" video.duration = 3 ;duration=7\n# a comment\nbanner.renderError=0.25 # why\n"
                "seed=42,reward.autoClose=-1,playError=0",
                "file"),
        std::nullopt);
    EXPECT_EQ(s.For(AdFormat::FullScreenVideo).duration, 3);
    // The plain duration=7 comes after video.duration=3, yet full-screen video keeps 3 and formats
    // without a key of their own get 7.
    EXPECT_EQ(s.For(AdFormat::Reward).duration, 7);
    EXPECT_EQ(s.For(AdFormat::Banner).renderError, 0.25);
    // This -2 comes from the first Apply: a second call adds to the settings and does not start
    // again from the defaults.
    EXPECT_EQ(s.For(AdFormat::Reward).error, -2);
    EXPECT_EQ(s.seed, 42u);
}

TEST_F(LocalAdSettingsTest, DefaultsGiveFilledLoadsAndShortVideos) {
    const LocalAdSettings s;
    EXPECT_EQ(s.For(AdFormat::Reward).fill, 1);
    EXPECT_EQ(s.For(AdFormat::Reward).error, 0);
    EXPECT_EQ(s.For(AdFormat::Reward).latency, 1);
    EXPECT_EQ(s.For(AdFormat::Reward).duration, 10);
    EXPECT_EQ(s.For(AdFormat::FullScreenVideo).duration, 5);
    EXPECT_LT(s.For(AdFormat::Reward).autoClose, 0);
}

TEST_F(LocalAdSettingsTest, MalformedTextNamesTheProblemAndKeepsTheSettings) {
    struct Case {
        const char* text;
        const char* named;  // what the message must mention
    };
    // Each entry breaks one rule: an unknown key, an unknown format prefix, a value that is no
    // number, one out of range, a fraction where a whole number is needed, or a pair without "=".
    const Case cases[] = {
        {"fil=1", "\"fil\""},
        {"rewards.error=-2", "\"rewards.error\""},
        {"reward.eror=-2", "\"reward.eror\""},
        {"latency=fast", "\"fast\" for latency"},
        {"latency=-1", "\"-1\" for latency"},
        {"fill=1.5", "\"1.5\" for fill"},
        {"reward.error=1.5", "\"1.5\" for reward.error"},
        {"duration=0", "\"0\" for duration"},
        {"latency=nan", "\"nan\" for latency"},
        {"fill", "\"fill\" is not key=value"},
        {"seed=-4", "seed"},
    };
    for (const Case& c : cases) {
        LocalAdSettings s;
        // Emptied for each case, so that the log check at the end of the loop cannot be met by a
        // line from an earlier case.
        log().ClearCaptured();
        // The good pair before the bad one is not applied either.
        const auto message = s.Apply(std::string("latency=3,") + c.text, "--ads");
        ASSERT_TRUE(message.has_value()) << c.text;
        EXPECT_NE(message->find(c.named), std::string::npos) << *message;
        EXPECT_NE(message->find("--ads"), std::string::npos) << *message;
        EXPECT_NE(message->find("accepted keys: fill, latency, error, duration"), std::string::npos)
            << *message;
        // 1 is the default latency; a 3 here would mean that Apply stored pairs before it had
        // accepted the whole text.
        EXPECT_EQ(s.For(AdFormat::Reward).latency, 1) << c.text;
        EXPECT_TRUE(log().Contains(*message)) << "the message goes to the log";
    }
}

TEST_F(LocalAdSettingsTest, FileInTheDataFolderThenTheCommandLine) {
    WriteFile("latency=2\nreward.error=-8\n");
    auto s = LocalAdSettings::Load(dataDir(), "banner.latency=0.1");
    EXPECT_EQ(s.For(AdFormat::Reward).latency, 2);
    EXPECT_EQ(s.For(AdFormat::Reward).error, -8);
    // The file's plain latency gives every format 2, then the command line's prefixed key lowers
    // Banner alone to 0.1.
    EXPECT_EQ(s.For(AdFormat::Banner).latency, 0.1);

    // The command line wins over the file.
    s = LocalAdSettings::Load(dataDir(), "reward.error=0");
    // An explicit 0 has to replace the file's -8, even though 0 is also the default and could be
    // mistaken for "not set".
    EXPECT_EQ(s.For(AdFormat::Reward).error, 0);
}

TEST_F(LocalAdSettingsTest, MalformedSourceFallsBackWithoutLosingTheOther) {
    WriteFile("latency=2\nfill=lots\n");
    std::string problems;
    auto s = LocalAdSettings::Load(dataDir(), "reward.error=-5", &problems);
    EXPECT_EQ(s.For(AdFormat::Reward).latency, 1) << "the bad file is ignored as a whole";
    EXPECT_EQ(s.For(AdFormat::Reward).error, -5);
    EXPECT_NE(problems.find(LocalAdSettings::kFileName), std::string::npos) << problems;
    EXPECT_NE(problems.find("\"lots\" for fill"), std::string::npos) << problems;

    // Emptied so that the checks below see only what the next Load reports.
    problems.clear();
    WriteFile("latency=2\n");
    s = LocalAdSettings::Load(dataDir(), "latency=2,typo=1", &problems);
    EXPECT_EQ(s.For(AdFormat::Reward).latency, 2);
    EXPECT_NE(problems.find("\"typo\""), std::string::npos) << problems;

    problems.clear();
    s = LocalAdSettings::Load(dataDir() / "missing", "", &problems);
    EXPECT_TRUE(problems.empty()) << "no settings file is no problem";
}

// A runaway line (a pasted log, a file that is not settings at all) is named by its start only;
// a file larger than any settings file is not read at all.
TEST_F(LocalAdSettingsTest, AnOverLongLineIsQuotedCutShort) {
    const std::string runaway(5000, 'q');
    struct Case {
        std::string line;
        std::string named;
    };
    // The run of 5000 letters stands in turn as the whole line, the key, a value, the format
    // prefix and the seed, because each place leads to a different message.
    const Case cases[] = {
        {runaway, "is not key=value"},         {runaway + "=1", "unknown key"},
        {"latency=" + runaway, "for latency"}, {runaway + ".fill=1", "no ad format"},
        {"seed=" + runaway, "for seed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        WriteFile("latency=2\n" + c.line + "\n");
        std::string problems;
        LocalAdSettings::Load(dataDir(), "", &problems);
        EXPECT_NE(problems.find(c.named), std::string::npos) << problems.substr(0, 300);
        // The quote keeps the first 40 characters and gives the length of the quoted piece, not of
        // the line: "latency=" plus the run is 5008 characters long, but the message says 5000.
        EXPECT_NE(problems.find("\"" + std::string(40, 'q') + "...\" (cut short, 5000 characters)"),
                  std::string::npos)
            << problems.substr(0, 300);
        EXPECT_LT(problems.size(), 1000u);
    }

    // One byte over the limit. The text is all "#", which would pass as a comment if it were read,
    // so a problem can only come from the size.
    WriteFile(std::string(engine::AtomicFile::kMaxReadBytes + 1, '#'));
    std::string problems;
    const auto s = LocalAdSettings::Load(dataDir(), "", &problems);
    EXPECT_NE(problems.find("bytes a file of the game may hold"), std::string::npos) << problems;
    EXPECT_LT(problems.size(), 1000u);
    EXPECT_EQ(s.For(AdFormat::Reward).latency, 1);
}

}  // namespace
