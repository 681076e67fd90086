// The program on a data folder a tester has been at: files that are no files, that nest without
// end, that end half-way through a line, a disk that takes nothing more, a folder that cannot be
// used, a run stopped by a signal. Every row runs the real program headless and checks what the
// player is told, what the run ends with and what is left in the folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Function.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using testsupport::ProgramRun;
using testsupport::Slurp;

namespace {

// Binary mode writes the bytes as given. The temporary stream closes at the end of the statement,
// so the file is complete before the program starts.
void Plant(const fs::path& file, const std::string& contents) {
    std::ofstream(file, std::ios::binary) << contents;
}

void PlantPipe(const fs::path& file) {
    // A failed ASSERT leaves this helper but not the test calling it, so the row would still run,
    // with the failure recorded.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0) << file;
}

// JSON nested so deep that anything walking it by recursion runs out of stack.
std::string Nested(const std::string& key, int depth) {
    // A depth of 2 with key "a" gives {"a":[[]]}. Brackets are balanced, so the text is valid JSON
    // and depth is its one oddity.
    return "{\"" + key + "\":" + std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']') + "}";
}

// A profile of 777 coins several kilobytes long.
std::string LargeProfile() {
    // The 300 ids from 100 to 399 take 7 characters each, plus 299 commas: 2399 bytes, or 2427
    // with the text around them. That must stay above the size limit set by the full-disk row.
    std::string props;
    for (int id = 100; id < 400; ++id)
        props += (props.empty() ? "" : ",") + ("\"" + std::to_string(id) + "\":1");
    return "{\"coinNum\":777,\"propDic\":{" + props + "}}";
}

// How many lines of standard error hold the text.
int LinesWith(const ProgramRun& run, const std::string& text) {
    int n = 0;
    // Adds one per matching line, however often the text occurs in it.
    for (const std::string& line : run.errLines())
        n += line.find(text) != std::string::npos;
    return n;
}

// Looks at the entry itself without following a link, so a link to a pipe does not count. A
// missing file gives false instead of an exception.
bool IsPipe(const fs::path& file) {
    std::error_code ec;
    return fs::is_fifo(fs::symlink_status(file, ec));
}

// A missing or broken profile should fail an expectation, not throw, so parsing is done without
// exceptions and the callers look at the kind of value they get.
nlohmann::json Profile(const fs::path& folder) {
    return nlohmann::json::parse(Slurp(folder / "player_data"), nullptr, false);
}

// One row of the table: plant runs before the program starts, and check looks at the folder after
// it has ended.
struct Case {
    const char* name;
    // Sets the data folder up (it exists and is empty) and the run.
    engine::Function<void(const fs::path& data, ProgramRun::Setup& setup)> plant;
    std::vector<std::string> args;  // after --assets, --data-dir and --headless
    int status;
    // Pieces of what standard error must say, each found on exactly one of its lines, and how
    // many lines it has in all.
    std::vector<std::string> told;
    // An exact total, so a message nobody expected fails the row even when every piece in told is
    // found.
    std::size_t lines;
    engine::Function<void(const fs::path& data, const fs::path& work)> check;
};

}  // namespace

// Each row gets a fresh folder, plants its trouble there, runs the program once and then compares
// the exit status, the messages and the files left behind.
TEST(BadFileTest, EveryStrangeFileIsToldAndNothingThePlayerHasIsLost) {
    // The frame count lets these runs end by themselves. The signal rows leave it out, so that the
    // signal is what ends them.
    const std::vector<std::string> botRun = {"--bot", "--seed", "3", "--frames", "3000"};
    const Case cases[] = {
        {"a folder in place of the profile",
         [](const fs::path& d, ProgramRun::Setup&) { fs::create_directories(d / "player_data" / "x"); },
         botRun, 0,
         {"the saved game cannot be read", "it is a folder"}, 1,
         [](const fs::path& d, const fs::path&) {
             // Finding "x" again shows that the folder kept its contents and was not removed and
             // made anew; the absent .damaged entry shows it was not set aside either.
             EXPECT_TRUE(fs::is_directory(d / "player_data" / "x"));
             EXPECT_FALSE(fs::exists(d / "player_data.damaged"));
         }},
        {"a profile that cannot be opened (a link that loops)",
         [](const fs::path& d, ProgramRun::Setup&) {
             // The link names itself, so opening it fails with an error other than a missing file,
             // and the program cannot take this for a first start.
             fs::create_symlink("player_data", d / "player_data");
         },
         botRun, 0,
         {"the saved game cannot be read"}, 1,
         [](const fs::path& d, const fs::path&) {
             // Tests the link itself; a check that follows links could not resolve this one.
             EXPECT_TRUE(fs::is_symlink(d / "player_data"));
         }},
        {"a damaged profile is set aside and said so, under its new name",
         [](const fs::path& d, ProgramRun::Setup&) {
             // Stops after a key without its value, so the text cannot be parsed although its
             // first pair is whole.
             Plant(d / "player_data", "{\"coinNum\":4000,\"maxScore\"");
         },
         botRun, 0,
         {"it is kept as " + std::string("DATA/player_data.damaged")}, 1,
         [](const fs::path& d, const fs::path&) {
             // The copy set aside must match byte for byte, while the run leaves a readable
             // profile under the usual name.
             EXPECT_EQ(Slurp(d / "player_data.damaged"), "{\"coinNum\":4000,\"maxScore\"");
             EXPECT_TRUE(Profile(d).is_object());
         }},
        // A disk with room for the small files (standard error's too) but not for the profile,
        // which is made large by props of ids no table knows, kept as they are.
        {"a full disk: every save fails, it is said once, and the old profile stays",
         [](const fs::path& d, ProgramRun::Setup& s) {
             Plant(d / "player_data", LargeProfile());
             // The planted profile is 2427 bytes, so a save that keeps its props cannot fit in
             // 1024.
             s.fileSizeLimit = 1024;
         },
         botRun, 0, {"progress not saved (", "File too large"}, 1,
         [](const fs::path& d, const fs::path&) {
             // Comparing the whole text catches a save that cuts or partly overwrites the old file
             // before it fails.
             EXPECT_EQ(Slurp(d / "player_data"), LargeProfile());
         }},
        {"preferences nested 100 000 deep are set aside, not a crash at every start",
         [](const fs::path& d, ProgramRun::Setup&) {
             Plant(d / "prefs.json", Nested("MaxScoreEvent", 100000));
         },
         botRun, 0,
         {"prefs.json nests deeper than"}, 1,
         [](const fs::path& d, const fs::path&) {
             // The deep text is compared as a string and not parsed; only the new, shallow file
             // goes through the parser.
             EXPECT_EQ(Slurp(d / "prefs.json.damaged"), Nested("MaxScoreEvent", 100000));
             EXPECT_TRUE(nlohmann::json::parse(Slurp(d / "prefs.json"), nullptr, false).is_object());
         }},
        {"a profile nested 100 000 deep is set aside",
         [](const fs::path& d, ProgramRun::Setup&) {
             // The same depth as for the preferences, this time in the saved game.
             Plant(d / "player_data", Nested("gameScene", 100000));
         },
         botRun, 0,
         {"the saved game is damaged"}, 1,
         [](const fs::path& d, const fs::path&) {
             EXPECT_TRUE(fs::exists(d / "player_data.damaged"));
         }},
        {"a pipe in place of the profile is refused, not waited on",
         [](const fs::path& d, ProgramRun::Setup&) { PlantPipe(d / "player_data"); }, botRun, 0,
         {"the saved game cannot be read", "it is a pipe"}, 1,
         [](const fs::path& d, const fs::path&) { EXPECT_TRUE(IsPipe(d / "player_data")); }},
        {"a pipe in place of the preferences",
         [](const fs::path& d, ProgramRun::Setup&) { PlantPipe(d / "prefs.json"); }, botRun, 0,
         {"cannot read the preferences", "it is a pipe"}, 1,
         [](const fs::path& d, const fs::path&) { EXPECT_TRUE(IsPipe(d / "prefs.json")); }},
        {"a pipe in place of the ad settings",
         [](const fs::path& d, ProgramRun::Setup&) { PlantPipe(d / "ads.cfg"); }, botRun, 0,
         {"ad settings", "it is a pipe"}, 1,
         [](const fs::path& d, const fs::path&) { EXPECT_TRUE(IsPipe(d / "ads.cfg")); }},
        {"a pipe in place of the analytics reports",
         [](const fs::path& d, ProgramRun::Setup&) { PlantPipe(d / "analytics.jsonl"); }, botRun,
         0,
         {"analytics: cannot write reports", "it is a pipe"}, 1,
         [](const fs::path& d, const fs::path&) { EXPECT_TRUE(IsPipe(d / "analytics.jsonl")); }},
        {"reports after a line cut short by a crash start a line of their own",
         [](const fs::path& d, ProgramRun::Setup&) {
             // Cut inside a key and without a line end, so a plain append would glue the first new
             // report to this fragment.
             Plant(d / "analytics.jsonl", "{\"time\":\"2026-12-01T00:00:00.000Z\",\"na");
         },
         botRun, 0, {}, 0,
         [](const fs::path& d, const fs::path&) {
             std::istringstream lines(Slurp(d / "analytics.jsonl"));
             std::string line;
             ASSERT_TRUE(std::getline(lines, line));
             // The fragment must stand alone and unchanged, which shows that a line end was put
             // after it and that it was not removed.
             EXPECT_EQ(line, "{\"time\":\"2026-12-01T00:00:00.000Z\",\"na");
             int reports = 0;
             for (; std::getline(lines, line); ++reports)
                 EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << line;
             // Without this, a run that wrote no report would pass, since the loop above would
             // have nothing to check.
             EXPECT_GT(reports, 0);
         }},
        {"under umask 000 the player's files are the player's alone",
         [](const fs::path&, ProgramRun::Setup& s) { s.umask = 0; }, botRun, 0, {}, 0,
         [](const fs::path& d, const fs::path&) {
             for (const char* name : {"player_data", "prefs.json", "analytics.jsonl"}) {
                 struct stat st {};
                 ASSERT_EQ(::stat((d / name).c_str(), &st), 0) << name;
                 // The mask drops the file type bits that st_mode also carries, leaving the nine
                 // permission bits.
                 EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
             }
         }},
        {"SIGTERM ends the run through the quit path",
         [](const fs::path&, ProgramRun::Setup& s) {
             s.signal = SIGTERM;
             // Leaves the bot 2.5 seconds to start and play before the signal comes; the checks
             // need at least one frame and one sphere.
             s.signalAfterMs = 2500;
         },
         {"--bot", "--seed", "3", "--summary", "summary.json"}, 0, {}, 0,
         [](const fs::path& d, const fs::path& work) {
             // The summary was named by a relative path, so it is looked for in the run's working
             // folder, not in the data folder.
             const auto summary = nlohmann::json::parse(Slurp(work / "summary.json"), nullptr, false);
             ASSERT_TRUE(summary.is_object());
             EXPECT_GT(summary["frames"].get<int>(), 0);
             // The board in the saved profile must have as many spheres as the summary reports,
             // which ties the save to the state at the end of the run.
             EXPECT_EQ(Profile(d)["gameScene"].size(), summary["boardSpheres"].get<std::size_t>());
             // Rules out an empty board, where the comparison above would hold as 0 equals 0.
             EXPECT_GT(summary["boardSpheres"].get<int>(), 0);
         }},
        {"SIGINT does the same",
         [](const fs::path&, ProgramRun::Setup& s) {
             s.signal = SIGINT;
             s.signalAfterMs = 2500;
         },
         {"--bot", "--seed", "3", "--summary", "summary.json"}, 0, {}, 0,
         [](const fs::path& d, const fs::path& work) {
             const auto summary = nlohmann::json::parse(Slurp(work / "summary.json"), nullptr, false);
             ASSERT_TRUE(summary.is_object());
             EXPECT_EQ(Profile(d)["gameScene"].size(), summary["boardSpheres"].get<std::size_t>());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each row, so files left by one row cannot change the next.
        testsupport::TempDir work;
        const fs::path data = work / "data";
        fs::create_directories(data);
        ProgramRun::Setup setup;
        setup.workDir = work.path();
        // Bounds a run that hangs, such as one waiting on a pipe that has no writer.
        setup.timeoutSeconds = 60;
        // Runs after the defaults are set, so a row can add its own limit, umask or signal to
        // them.
        c.plant(data, setup);
        std::vector<std::string> args = {"--assets", ORBFUSE_TEST_ASSETS, "--data-dir",
                                         data.string(), "--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = ProgramRun::Of(ORBFUSE_BINARY, args, setup);
        EXPECT_EQ(run.status, c.status) << run.err;
        // Taken by value because the placeholder in it is replaced below.
        for (std::string text : c.told) {
            // The temp folder's path is not known when the table is written, so "DATA/" stands for
            // it: "DATA/player_data.damaged" becomes the full path of that file. The 5 is the
            // length of the placeholder.
            if (const auto at = text.find("DATA/"); at != std::string::npos)
                text.replace(at, 5, data.string() + "/");
            EXPECT_EQ(LinesWith(run, text), 1) << "\"" << text << "\" once in:\n" << run.err;
        }
        EXPECT_EQ(run.errLines().size(), c.lines) << run.err;
        c.check(data, work.path());
    }
}

// The folder the player named is theirs: a stand-in under the temp folder would lose their saves
// at the next reboot. Only the default folder falls back.
TEST(BadFileTest, ANamedDataFolderThatCannotBeUsedIsRefusedTheDefaultOneFallsBack) {
    testsupport::TempDir work;
    // A folder cannot be made beneath a plain file, whatever rights the user running the tests
    // has, so "plain-file/saves" is sure to fail.
    Plant(work / "plain-file", "not a folder");
    const ProgramRun named = ProgramRun::Of(
        ORBFUSE_BINARY, {"--assets", ORBFUSE_TEST_ASSETS, "--data-dir",
                         (work / "plain-file" / "saves").string(), "--headless", "--frames", "2"});
    EXPECT_EQ(named.status, 2);
    // Stops here if the count is wrong; exactly one line has to carry both the option's name and
    // the reason.
    ASSERT_EQ(named.errLines().size(), 1u) << named.err;
    EXPECT_NE(named.err.find("--data-dir"), std::string::npos) << named.err;
    EXPECT_NE(named.err.find("is not a folder"), std::string::npos) << named.err;

    ProgramRun::Setup setup;
    // HOME is a plain file, so no default folder can be made beneath it. TMPDIR points into the
    // test's own folder, which keeps the fallback out of the machine's shared temp folder.
    setup.env = {{"HOME", (work / "plain-file").string()},
                 {"XDG_DATA_HOME", ""},
                 {"TMPDIR", work.path().string()}};
    const ProgramRun byDefault = ProgramRun::Of(
        ORBFUSE_BINARY, {"--assets", ORBFUSE_TEST_ASSETS, "--headless", "--frames", "2"}, setup);
    EXPECT_EQ(byDefault.status, 0) << byDefault.err;
    EXPECT_NE(byDefault.err.find("instead"), std::string::npos) << byDefault.err;
    // The fallback folder carries the user's id in its name. A profile in it shows that the run
    // saved there and did not merely announce it.
    EXPECT_TRUE(fs::exists(work / ("OrbFuse-" + std::to_string(::getuid())) / "player_data"));
}
