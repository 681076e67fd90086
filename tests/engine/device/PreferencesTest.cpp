/*
 * Checks that the preference store keeps typed values across a restart, and that trouble with its
 * JSON file neither destroys that file nor stops the run. Some tests set values through the
 * singleton, write them with Save() or through the pause and quit paths, then call Restart() and
 * read from a freshly fetched instance. Others plant raw bytes in prefs.json and restart, so that
 * the next use of the singleton has to load them. Results are judged by the getters, the captured
 * log and the bytes left on disk.
 */
#include "engine/device/Preferences.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/device/AtomicFile.h"
#include "tests/support/EngineTest.h"
#include "tests/support/NoFreeFileHandles.h"

namespace fs = std::filesystem;

namespace {

using engine::Preferences;

class PreferencesTest : public testsupport::EngineTest {
protected:
    fs::path File() const { return dataDir() / "prefs.json"; }
    // Binary mode writes the bytes unchanged, embedded zero bytes included. The temporary stream
    // closes at the end of the statement, so the whole text is on disk before a Restart() that
    // follows.
    void Plant(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
    std::string Contents(const fs::path& file) const {
        // A file that cannot be opened yields an empty string, just as an empty file does.
        std::ifstream in(file, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(PreferencesTest, ValuesSurviveARestartWithTheirTypes) {
    {
        // The block keeps this reference from being used after Restart(); the instance is fetched
        // anew below.
        auto& prefs = Preferences::Instance();
        prefs.SetInt("playerLevel", 7);
        prefs.SetInt("min", INT_MIN);
        prefs.SetInt("max", INT_MAX);
        prefs.SetFloat("volume", 0.1f);
        prefs.SetFloat("tiny", -3.5e-8f);
        prefs.SetFloat("whole", 2.0f);
        prefs.SetString("name", "玩家 «ünï» 🎮");
        prefs.SetString("quoted", "a \"b\"\n\\c");
        prefs.SetString("empty", "");
        prefs.SetString("钥匙", "值");
        prefs.SetInt("MaxScoreEvent", 2000);
        prefs.SetInt("MaxScoreEvent", 4000);  // the later value wins
        ASSERT_TRUE(prefs.Save());
    }
    Restart();
    auto& prefs = Preferences::Instance();
    EXPECT_EQ(prefs.GetInt("playerLevel"), 7);
    EXPECT_EQ(prefs.GetInt("min"), INT_MIN);
    EXPECT_EQ(prefs.GetInt("max"), INT_MAX);
    // The default here equals the first value set, so only the second value, read from the file,
    // can give 4000.
    EXPECT_EQ(prefs.GetInt("MaxScoreEvent", 2000), 4000);
    // Compared exactly on purpose: 0.1f has no exact binary form, so the file must hold enough
    // digits to restore the same float.
    EXPECT_EQ(prefs.GetFloat("volume"), 0.1f);
    EXPECT_EQ(prefs.GetFloat("tiny"), -3.5e-8f);
    EXPECT_EQ(prefs.GetFloat("whole", -1), 2.0f);
    EXPECT_EQ(prefs.GetString("name"), "玩家 «ünï» 🎮");
    EXPECT_EQ(prefs.GetString("quoted"), "a \"b\"\n\\c");
    EXPECT_TRUE(prefs.HasKey("empty"));
    // The default is not empty, which tells a stored empty string from a missing key.
    EXPECT_EQ(prefs.GetString("empty", "default"), "");
    EXPECT_EQ(prefs.GetString("钥匙"), "值");
    // A value reads back only as the type it was stored with; 2.0 stays a float.
    EXPECT_EQ(prefs.GetInt("whole", -1), -1);
    EXPECT_EQ(prefs.GetFloat("playerLevel", -1), -1);
    EXPECT_EQ(prefs.GetString("playerLevel", "none"), "none");
    EXPECT_EQ(prefs.GetInt("never set", 1), 1);
    EXPECT_FALSE(prefs.HasKey("never set"));
}

TEST_F(PreferencesTest, DeletedKeysStayDeleted) {
    {
        auto& prefs = Preferences::Instance();
        prefs.SetInt("a", 1);
        prefs.SetInt("b", 2);
        prefs.SetString("c", "3");
        // Puts "a" on disk first, so the deletion has to reach the file and not just memory.
        ASSERT_TRUE(prefs.Save());
        prefs.DeleteKey("a");
        prefs.DeleteKey("not there");
        EXPECT_FALSE(prefs.HasKey("a"));
        ASSERT_TRUE(prefs.Save());
    }
    Restart();
    EXPECT_FALSE(Preferences::Instance().HasKey("a"));
    EXPECT_EQ(Preferences::Instance().GetInt("b"), 2);
    Preferences::Instance().DeleteAll();
    ASSERT_TRUE(Preferences::Instance().Save());
    Restart();
    EXPECT_FALSE(Preferences::Instance().HasKey("b"));
    EXPECT_FALSE(Preferences::Instance().HasKey("c"));
}

TEST_F(PreferencesTest, PauseAndQuitWriteTheFile) {
    Preferences::Instance().SetInt("playerLevel", 3);
    // No Save() is called in this test; the pause has to write the file.
    runtime().SetPaused(true);
    Restart();
    EXPECT_EQ(Preferences::Instance().GetInt("playerLevel"), 3);

    Preferences::Instance().SetInt("playerLevel", 4);
    runtime().SetPaused(true);
    runtime().SetPaused(false);  // resuming writes nothing new, and loses nothing
    // Set after the resume, so the earlier pause can have written only 4. Reading 5 at the end
    // depends on the quit path.
    Preferences::Instance().SetInt("playerLevel", 5);
    headless().Run(2);  // ends through the quit path
    Restart();
    EXPECT_EQ(Preferences::Instance().GetInt("playerLevel"), 5);
}

TEST_F(PreferencesTest, ADamagedFileIsSetAsideAndDefaultsUsed) {
    // The binary entry passes its length of 5 because a plain literal would end at the zero byte,
    // after three. The last entry is 9 bytes over the read limit: kMaxReadBytes of filler plus the
    // JSON around it.
    const std::string damaged[] = {
        "{\"playerLevel\": 4",           // cut short
        "[1, 2, 3]",                     // not an object
        "",                              // empty
        std::string("\xff\xfe{\0}", 5),  // not text at all
        // valid, but larger than any file the store writes
        "{\"k\": \"" + std::string(engine::AtomicFile::kMaxReadBytes, 'x') + "\"}",
    };
    // Runs on across the loop, since copies set aside earlier stay in the folder and the next one
    // takes the next number.
    unsigned number = 0;
    for (const std::string& text : damaged) {
        SCOPED_TRACE(::testing::PrintToString(text.substr(0, 40)));
        Plant(text);
        Restart();
        auto& prefs = Preferences::Instance();
        // The first text holds playerLevel 4, so getting the default shows that nothing is
        // salvaged from a file that fails to parse.
        EXPECT_EQ(prefs.GetInt("playerLevel", 1), 1);
        EXPECT_TRUE(log().Contains("prefs.json"));
        EXPECT_TRUE(log().Contains("set aside"));
        EXPECT_FALSE(fs::exists(File()));
        // Each damaged file is kept beside the earlier ones.
        EXPECT_EQ(Contents(engine::AtomicFile::DamagedPath(File(), number++)), text);

        // The next save leaves a good file in its place.
        prefs.SetInt("playerLevel", 2);
        ASSERT_TRUE(prefs.Save());
        Restart();
        EXPECT_EQ(Preferences::Instance().GetInt("playerLevel", 1), 2);
        fs::remove(File());
    }
}

// A file out of reach for now (here: no file handle left) may be whole: it is not overwritten,
// and the run keeps its values in memory.
TEST_F(PreferencesTest, AFileThatCannotBeReadIsNeverOverwritten) {
    Plant(R"({"playerLevel": 4})");
    Restart();
    {
        // Must end before the checks below, which need handles again to read the file. The store
        // loads on first use, so calling Instance() inside the block makes that one load fail.
        testsupport::NoFreeFileHandles exhausted;
        Preferences::Instance();
    }
    auto& prefs = Preferences::Instance();
    EXPECT_TRUE(log().Contains("cannot read the preferences"));
    EXPECT_EQ(prefs.GetInt("playerLevel", 1), 1);
    prefs.SetInt("playerLevel", 9);
    // Save() reports success although it leaves the file alone; the value 9 lives only in memory.
    EXPECT_TRUE(prefs.Save());
    headless().Run(1);  // and the quit path
    EXPECT_EQ(Contents(File()), R"({"playerLevel": 4})");
    EXPECT_EQ(prefs.GetInt("playerLevel"), 9);
}

// Nor is a damaged file that cannot be moved aside, which would be lost.
TEST_F(PreferencesTest, ADamagedFileThatCannotBeSetAsideIsNeverOverwritten) {
    Plant("{cut");
    // The folder takes no new names: every damaged-copy name is taken.
    for (unsigned n = 0; n < engine::AtomicFile::kMaxDamagedCopies; ++n)
        fs::create_directory(engine::AtomicFile::DamagedPath(File(), n));
    Restart();
    auto& prefs = Preferences::Instance();
    EXPECT_TRUE(log().Contains("could not set it aside"));
    prefs.SetInt("playerLevel", 9);
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(Contents(File()), "{cut");
}

TEST_F(PreferencesTest, UnusableValuesAreDroppedOneByOne) {
    // The two large integers lie outside the 32-bit range that GetInt returns, and 1e40 is beyond
    // the largest float, about 3.4e38.
    Plant(R"({"level": 3, "flag": true, "list": [1], "none": null, "name": "x",
              "huge": 3000000000, "low": -3000000000, "far": 1e40, "ratio": 0.5})");
    Restart();
    auto& prefs = Preferences::Instance();
    EXPECT_EQ(prefs.GetInt("level"), 3);
    EXPECT_EQ(prefs.GetString("name"), "x");
    EXPECT_EQ(prefs.GetFloat("ratio"), 0.5f);
    for (const char* key : {"flag", "list", "none", "huge", "low", "far"}) {
        EXPECT_FALSE(prefs.HasKey(key)) << key;
        EXPECT_TRUE(log().Contains(std::string("\"") + key + "\"")) << key;
    }
    // Dropping single values does not make the file a damaged one, so no copy is set aside.
    EXPECT_FALSE(fs::exists(dataDir() / "prefs.json.damaged"));
}

TEST_F(PreferencesTest, AFailedSaveKeepsTheValuesAndTriesAgain) {
    auto& prefs = Preferences::Instance();
    prefs.SetInt("playerLevel", 9);
    // A directory with something in it, standing at the file's own path, can be neither opened for
    // writing nor replaced by a rename.
    fs::create_directories(File() / "in the way");
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(log().Contains("cannot save the preferences"));
    EXPECT_EQ(prefs.GetInt("playerLevel"), 9);

    fs::remove_all(File());
    // Nothing was set since the failure, so the store must still treat its values as unsaved.
    EXPECT_TRUE(prefs.Save());
    Restart();
    EXPECT_EQ(Preferences::Instance().GetInt("playerLevel"), 9);
}

TEST_F(PreferencesTest, ValuesWithoutAJsonFormDoNotBreakTheFile) {
    auto& prefs = Preferences::Instance();
    prefs.SetFloat("volume", 0.5f);
    // JSON has no number for NaN or infinity. Such a value is refused when set, which leaves the
    // earlier 0.5 in place.
    prefs.SetFloat("volume", std::nanf(""));
    prefs.SetFloat("gain", INFINITY);
    EXPECT_TRUE(log().Contains("\"volume\" not set"));
    EXPECT_EQ(prefs.GetFloat("volume"), 0.5f);
    EXPECT_FALSE(prefs.HasKey("gain"));
    // The byte 0xC3 starts a two-byte sequence, but "(" cannot continue one.
    prefs.SetString("bytes", "ok \xc3(");  // not UTF-8
    ASSERT_TRUE(prefs.Save());

    // With exceptions turned off, a parse error gives a discarded value, which then fails the
    // is_object() check.
    const auto doc = nlohmann::json::parse(Contents(File()), nullptr, false);
    ASSERT_TRUE(doc.is_object());
    EXPECT_EQ(doc["volume"], 0.5);
    Restart();
    // Only the valid start is compared, which leaves open what stands in for the bad byte.
    EXPECT_EQ(Preferences::Instance().GetString("bytes").substr(0, 3), "ok ");
}

}  // namespace
