#include "engine/device/DataFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <optional>

#include "engine/core/Unique.h"
#include "engine/device/Environment.h"
#include "engine/device/Preferences.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using engine::DataFolder;
using engine::Environment;

class DataFolderTest : public testsupport::EngineTest {
protected:
    // A data folder that has not settled yet, as at the start of the program; the fallback
    // lands inside the test's folder rather than the real temp folder.
    DataFolder& Unsettled() {
        // Replaces the DataFolder held by the runtime, so a path settled earlier in the test has
        // no influence. References from a previous Unsettled() call should not be used after this.
        runtime().Set(engine::MakeUnique<DataFolder>(runtime()));
        Environment::Instance().Set("TMPDIR", (dataDir() / "tmp").string());
        fs::create_directories(dataDir() / "tmp");
        return DataFolder::Instance();
    }
    // Worked out anew from the environment on each call, so it gives the redirected path only once
    // Unsettled() has set TMPDIR.
    fs::path Fallback() const { return DataFolder::FallbackPath(Environment::Instance()); }
};

TEST_F(DataFolderTest, TheFixtureRunsOnItsTemporaryFolder) {
    EXPECT_EQ(DataFolder::Instance().path(), dataDir());
    EXPECT_EQ(engine::Preferences::Instance().file(), dataDir() / "prefs.json");
}

TEST_F(DataFolderTest, MissingFoldersAreCreatedForTheOwnerOnly) {
    DataFolder& folder = Unsettled();
    // None of the three levels exists yet, so SetPath() has to create the parents as well as the
    // last folder.
    const fs::path wanted = dataDir() / "a" / "b" / "c";
    EXPECT_TRUE(folder.SetPath(wanted));
    EXPECT_EQ(folder.path(), wanted);
    EXPECT_FALSE(folder.usingFallback());
    EXPECT_TRUE(fs::is_directory(wanted));
    struct stat st {};
    ASSERT_EQ(::stat(wanted.c_str(), &st), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions: 0700 is read, write
    // and enter for the owner and nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(folder.File("player_data"), wanted / "player_data");
}

TEST_F(DataFolderTest, AFolderThatCannotBeMadeFallsBackUnderTheTempFolder) {
    std::ofstream(dataDir() / "plain-file") << "not a folder";
    for (const fs::path& wanted : {dataDir() / "plain-file", dataDir() / "plain-file" / "below"}) {
        SCOPED_TRACE(wanted.string());
        DataFolder& folder = Unsettled();
        // Without this the messages of the first pass could satisfy the log checks of the second.
        log().ClearCaptured();
        EXPECT_FALSE(folder.SetPath(wanted));
        EXPECT_TRUE(folder.usingFallback());
        EXPECT_EQ(folder.path(), Fallback());
        EXPECT_EQ(fs::path(folder.path()).parent_path(), dataDir() / "tmp");
        EXPECT_TRUE(fs::is_directory(folder.path()));
        EXPECT_TRUE(log().Contains(wanted.string()));
        EXPECT_TRUE(log().Contains(Fallback().string()));
    }
    // The game goes on saving in the stand-in folder.
    engine::Preferences::Instance().SetInt("playerLevel", 2);
    EXPECT_TRUE(engine::Preferences::Instance().Save());
    EXPECT_TRUE(fs::exists(Fallback() / "prefs.json"));
}

// The player hears that their progress goes somewhere else, with the log off as it is in play.
TEST_F(DataFolderTest, TheFallbackIsToldOnStandardErrorWithTheLogOff) {
    std::ofstream(dataDir() / "plain-file") << "not a folder";
    DataFolder& folder = Unsettled();
    ::testing::internal::CaptureStderr();
    folder.SetPath(dataDir() / "plain-file");
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find((dataDir() / "plain-file").string()), std::string::npos) << told;
    EXPECT_NE(told.find(Fallback().string()), std::string::npos) << told;

    // With the log on the line comes once, through the log.
    log().SetEnabled(true);
    // The empty sink swallows the log's own output, so anything still captured from standard error
    // would have been written past the log.
    log().SetSink([](engine::LogLevel, std::string_view) {});
    ::testing::internal::CaptureStderr();
    Unsettled().SetPath(dataDir() / "plain-file");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// The stand-in lies in a folder everyone can write to: it must be this user's own, private
// folder, or another one of a unique name is made.
TEST_F(DataFolderTest, TheFallbackIsPrivateAndNeverSomeoneElsesOrALink) {
    std::ofstream(dataDir() / "plain-file") << "not a folder";
    struct stat st {};
    {
        DataFolder& folder = Unsettled();
        fs::create_directory(Fallback());
        // Mode 0777 on a folder this user owns is repaired, not refused: the same path is used and
        // its mode becomes 0700.
        fs::permissions(Fallback(), fs::perms::all);  // left open by something else
        folder.SetPath(dataDir() / "plain-file");
        EXPECT_EQ(folder.path(), Fallback());
        ASSERT_EQ(::stat(Fallback().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        // Frees the name, so that the symbolic link below can be created in its place.
        fs::remove_all(Fallback());
    }
    testsupport::TempDir elsewhere;
    // The link leads to an empty folder. It must still be empty after SetPath(), which shows that
    // nothing was written through the link.
    fs::create_directory_symlink(elsewhere.path(), Fallback());
    bool otherOwnerTried = false;
    // The first pass meets the link made above. The end of that pass puts a folder of another
    // owner in its place for the second.
    for (const char* what : {"a symbolic link", "another user's folder"}) {
        SCOPED_TRACE(what);
        DataFolder& folder = Unsettled();
        log().ClearCaptured();
        folder.SetPath(dataDir() / "plain-file");
        EXPECT_TRUE(folder.usingFallback());
        EXPECT_NE(folder.path(), Fallback());
        EXPECT_EQ(fs::path(folder.path()).parent_path(), Fallback().parent_path());
        // lstat does not follow links, so a link as the final component would show up here as a
        // link and fail the S_ISDIR check.
        ASSERT_EQ(::lstat(folder.path().c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(st.st_uid, ::getuid());
        EXPECT_TRUE(log().Contains(folder.path()));
        EXPECT_TRUE(fs::is_empty(elsewhere.path()));

        // Removes the link itself and leaves the folder it points to alone.
        fs::remove(Fallback());
        fs::create_directory(Fallback());
        // Only the superuser can hand a folder to someone else.
        otherOwnerTried = ::chown(Fallback().c_str(), ::getuid() + 1, ::getgid()) == 0;
        if (!otherOwnerTried)
            break;
    }
    // The link case has already run by now; the skip only reports that the second case could not
    // be set up.
    if (!otherOwnerTried)
        GTEST_SKIP() << "a folder of another user needs the superuser to make";
}

// With no folder at all, nothing may land in the working folder instead.
TEST_F(DataFolderTest, WithNoFolderAtAllNoFileNameIsGiven) {
    DataFolder& folder = Unsettled();
    // Has to come after Unsettled(), which sets TMPDIR to a folder that exists.
    engine::Environment::Instance().Set("TMPDIR", (dataDir() / "no-such-temp").string());
    std::ofstream(dataDir() / "plain-file") << "not a folder";
    folder.SetPath(dataDir() / "plain-file");
    EXPECT_TRUE(folder.path().empty());
    // A bare "player_data" would be a relative path and resolve against the working folder, so the
    // name must be empty too.
    EXPECT_TRUE(folder.File("player_data").empty());
    EXPECT_TRUE(log().Contains("nothing will be saved"));
}

TEST_F(DataFolderTest, TheDefaultFollowsThePerUserDataFolder) {
    struct Case {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::optional<fs::path> expected;
    };
    // XDG_DATA_HOME counts only when it is an absolute path: unset, empty and relative values all
    // lead to .local/share under HOME. With neither variable set there is no default, which is
    // nullopt and not an empty path.
    const Case cases[] = {
        {"/data/xdg", "/home/p", fs::path("/data/xdg/OrbFuse/OrbFuse")},
        {std::nullopt, "/home/p", fs::path("/home/p/.local/share/OrbFuse/OrbFuse")},
        {"", "/home/p", fs::path("/home/p/.local/share/OrbFuse/OrbFuse")},
        {"relative/xdg", "/home/p", fs::path("/home/p/.local/share/OrbFuse/OrbFuse")},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    Environment& env = Environment::Instance();
    for (const Case& c : cases) {
        // Unsetting matters as much as setting, since a value left from the previous case would
        // otherwise decide this one.
        c.xdg ? env.Set("XDG_DATA_HOME", *c.xdg) : env.Unset("XDG_DATA_HOME");
        c.home ? env.Set("HOME", *c.home) : env.Unset("HOME");
        EXPECT_EQ(DataFolder::DefaultPath(env), c.expected)
            << c.xdg.value_or("(unset)") << " " << c.home.value_or("(unset)");
    }
}

TEST_F(DataFolderTest, WithoutSetPathTheDefaultIsUsedOrTheFallback) {
    Environment& env = Environment::Instance();
    {
        // Nobody calls SetPath() here: the first path() call settles the folder, so the variables
        // can still be changed after Unsettled().
        DataFolder& folder = Unsettled();
        env.Unset("XDG_DATA_HOME");
        env.Set("HOME", (dataDir() / "home").string());
        EXPECT_EQ(folder.path(), dataDir() / "home" / ".local" / "share" / "OrbFuse" / "OrbFuse");
        EXPECT_TRUE(fs::is_directory(folder.path()));
    }
    {
        DataFolder& folder = Unsettled();
        env.Unset("HOME");
        EXPECT_EQ(folder.path(), Fallback());
        EXPECT_TRUE(folder.usingFallback());
        EXPECT_TRUE(log().Contains("HOME"));
    }
}

}  // namespace
