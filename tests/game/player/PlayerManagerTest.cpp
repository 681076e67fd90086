/*
 * Checks how the player profile is loaded, repaired, changed, announced and saved. A test puts a
 * JSON file in place or leaves none, starts the manager, and then compares its getters, the
 * recorded events, the log and the bytes on disk. Changes stay in memory until SaveGameScene
 * writes the profile, so tests that look at the file or start again save first. StartAgain frees
 * the earlier manager, and what is needed from it must be copied before. A file whose contents
 * need repair or cannot be parsed is first kept under a DamagedPath name; where that fails, or the
 * file cannot be read, savesToFile is false and the file stays untouched.
 */
#include "game/player/PlayerManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>

#include "engine/core/Component.h"
#include "engine/core/Function.h"
#include "engine/core/GameObject.h"
#include "engine/device/AtomicFile.h"
#include "game/play/PlayManager.h"
#include "tests/game/player/PlayerTestSupport.h"
#include "tests/support/NoFreeFileHandles.h"

namespace {

using playertest::kNewProfile;
using Strings = std::vector<std::string>;

// Stands in for the play controller's spheres: a number and a place in the world.
struct BoardSphere : engine::ComponentOf<BoardSphere> {
    // SaveGameScene accepts this type through the same two members it uses on the game's spheres,
    // so their names have to stay in step with it.
    int sphereName = 0;
    engine::Vector3 SavedPosition() const { return transform()->position(); }
};

class PlayerManagerTest : public playertest::ProfileTest {
protected
    :  // A saved board of one sphere more than any board this game keeps, each at its own place.
    static std::string OversizedBoard() {
        // The loop includes kBoardLimit itself and so writes one entry too many. Each y is the
        // entry's index, which lets the test tell which entry was dropped.
        std::string file = R"({"gameScene":[)";
        for (std::size_t i = 0; i <= PlayManager::kBoardLimit; ++i)
            file += (i ? "," : "") + std::string(R"({"name":2,"pos":"0,)") + std::to_string(i) +
                    R"(,0"})";
        return file + "]}";
    }

    // The spheres are returned in the order given, and the saved board is expected to list them in
    // that order.
    std::vector<BoardSphere*> Board(
        std::initializer_list<std::pair<int, engine::Vector3>> spheres) {
        std::vector<BoardSphere*> board;
        for (const auto& [number, position] : spheres) {
            auto* go = engine::GameObject::Create(std::to_string(number));
            go->transform()->SetPosition(position);
            auto* sphere = go->AddComponent<BoardSphere>();
            sphere->sphereName = number;
            board.push_back(sphere);
        }
        return board;
    }
};

TEST_F(PlayerManagerTest, FirstStartWritesTheDefaultsThenRepairsInMemory) {
    PlayerManager& p = Start();
    EXPECT_EQ(ReadProfile(), kNewProfile);  // skin -1 and rating -1 as made, before the repairs
    EXPECT_EQ(p.GetCurrentSkin(), 3);
    EXPECT_EQ(p.GetAllSkin(), std::vector<int>{3});
    // The rating is drawn at random when the stored value is -1, so either result is right here;
    // the next test shows that both occur.
    EXPECT_TRUE(p.GetIsPingFen() == 0 || p.GetIsPingFen() == 1);
    EXPECT_EQ(p.GetCoinNum(), 90);
    EXPECT_EQ(p.GetLevel(), 1);
    EXPECT_TRUE(log().Contains("save player data"));
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "player_data.damaged"));
}

TEST_F(PlayerManagerTest, RatingDrawCoversBothValues) {
    std::set<int> seen;
    // The seeds are fixed, so each run draws the same values. The loop stops as soon as both have
    // been seen.
    for (std::uint64_t seed = 1; seed <= 40 && seen.size() < 2; ++seed) {
        // Without this the value stored by an earlier round could be loaded instead of a new one
        // being drawn.
        std::filesystem::remove(ProfilePath());
        Restart();
        // The draw happens inside Start, so the seed has to be set before it, and after Restart so
        // that it applies to the new run.
        runtime().random().Seed(seed);
        seen.insert(Start().GetIsPingFen());
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1}));
}

TEST_F(PlayerManagerTest, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    const std::string file = R"({"coinNum":7,"currentSkin":2,"isPingFen":1,"shinyNewKey":[1,2]})";
    WriteProfile(file);
    PlayerManager& p = Start();
    EXPECT_EQ(p.GetCoinNum(), 7);
    EXPECT_EQ(p.GetCurrentSkin(), 2);
    EXPECT_TRUE(p.Get1024Get());
    EXPECT_TRUE(p.Get2048Get());
    EXPECT_TRUE(p.GetIsShopFirstAds());
    EXPECT_EQ(p.GetLevel(), 1);
    // A valid stored rating is kept; only the -1 of a new profile leads to a draw.
    EXPECT_EQ(p.GetIsPingFen(), 1);
    EXPECT_TRUE(p.GetAllSkin() == std::vector<int>{0});  // empty: the configuration's skinId
    EXPECT_EQ(ReadProfile(), file);                      // loading never writes an existing profile
}

TEST_F(PlayerManagerTest, SaveFileIsByteExact) {
    PlayerManager& p = Start();
    p.SetMaxScore(1234);
    p.AddLevel(1);
    p.AddLevel(1);
    p.SetIsMusic(false);
    p.SetIsVibbation(false);
    // This has to follow the AddLevel calls, because a level gained sets the fusion count back to
    // 0 and the file would not show 3.
    p.AddFuseNum(3);
    // 96 stays below the best score of 1234, so maxScore is not raised along with it.
    p.AddCurrentScore(96);
    p.SetNeedleGuide();
    p.UseCoin(40);
    // Adding a skin also puts it on, which is why the file shows currentSkin 5 although it is
    // never set here.
    p.AddSkin(5);
    p.SetIsShopFirstAds();
    p.AddPropNum(0, 2);
    p.AddPropNum(1, 1);
    p.AddMaxSphereNum(1);
    p.SetIsPingFen();
    p.Set2048Get(false);
    // The coordinates cover a plain fraction, one with no exact binary form and one small enough
    // for an exponent. They must come out as 0.1 and 1e-07, not as longer digits.
    p.SaveGameScene(Board({{2, {1.25f, -3.5f, 0}}, {64, {0.1f, 2, 0}}, {4096, {-1.6f, 1e-7f, 0}}}));
    EXPECT_EQ(
        ReadProfile(),
        R"({"maxScore":1234,"playerLevel":3,"isSfx":true,"isMusic":false,"isVibbation":false,)"
        R"("gameScene":[{"name":2,"pos":"1.25,-3.5,0"},{"name":64,"pos":"0.1,2,0"},)"
        R"({"name":4096,"pos":"-1.6,1e-07,0"}],"currentScore":96,"currentFuseNum":3,)"
        R"("isNeedleGuide":true,"coinNum":50,"currentSkin":5,"playerAllSkin":[3,5],)"
        R"("isFirstShopAds":false,"propDic":{"0":2,"1":1},"maxSphereNum":1,"isPingFen":0,)"
        R"("isShow1024Get":true,"isShow2048Get":false})");
    // And a new run reads back exactly what was written.
    const PlayerData written = p.data();
    EXPECT_EQ(StartAgain().data(), written);
}

TEST_F(PlayerManagerTest, SaveGameSceneReplacesTheBoardAndLogs) {
    PlayerManager& p = Start();
    p.SaveGameScene(Board({{8, {0.5f, -1.2f, 0}}, {16, {1, 1, 0}}}));
    EXPECT_TRUE(log().Contains("保存场景共2个球"));
    EXPECT_EQ(p.GetGameScene(), (std::vector<SceneSphereData>{{8, "0.5,-1.2,0"}, {16, "1,1,0"}}));
    // An empty board is a real save: it replaces the two spheres, and the key stays in the file
    // with an empty list.
    p.SaveGameScene(std::vector<BoardSphere*>{});
    EXPECT_TRUE(log().Contains("保存场景共0个球"));
    EXPECT_TRUE(p.GetGameScene().empty());
    EXPECT_NE(ReadProfile().find(R"("gameScene":[])"), std::string::npos);
}

TEST_F(PlayerManagerTest, ValuesOfTheWrongKindLoadWhatTheyCan) {
    // Each case is a whole profile and a check on what was loaded from it. Every one of them needs
    // some repair, because the loop also expects a kept copy of each file.
    const struct {
        const char* name;
        std::string file;
        engine::Function<void(const PlayerData&)> check;
    } cases[] = {
        {"text for a number", R"({"coinNum":"lots","maxScore":5})",
         [](const PlayerData& d) {
             // A value of the wrong kind is treated as absent, so the coins get the default of 90,
             // while the valid field beside it still loads.
             EXPECT_EQ(d.coinNum, 90);
             EXPECT_EQ(d.maxScore, 5);
         }},
        {"negative count", R"({"coinNum":-5,"maxSphereNum":-1})",
         [](const PlayerData& d) {
             // A number out of range is clamped, not replaced: -5 coins become 0 and not the
             // default of 90.
             EXPECT_EQ(d.coinNum, 0);
             EXPECT_EQ(d.maxSphereNum, 0);
         }},
        {"huge numbers",
         R"({"coinNum":99999999999,"maxScore":1e30,"currentScore":18446744073709551615})",
         [](const PlayerData& d) {
             // The three values are beyond int in different ways: a large integer, a
             // floating-point number, and one that fits only an unsigned 64-bit integer. All end
             // at INT_MAX.
             EXPECT_EQ(d.coinNum, INT_MAX);
             EXPECT_EQ(d.maxScore, INT_MAX);
             EXPECT_EQ(d.currentScore, INT_MAX);
         }},
        {"fraction", R"({"maxScore":12.75})",
         [](const PlayerData& d) { EXPECT_EQ(d.maxScore, 12); }},
        {"switches must be booleans", R"({"isSfx":0,"isMusic":"false","isNeedleGuide":true})",
         [](const PlayerData& d) {
             // Neither 0 nor the text "false" counts as false; both switches keep their default of
             // true.
             EXPECT_TRUE(d.isSfx);
             EXPECT_TRUE(d.isMusic);
             EXPECT_TRUE(d.isNeedleGuide);
         }},
        {"board entries that are no sphere",
         R"({"gameScene":[{"name":3,"pos":"0,0,0"},{"name":4,"pos":"a,b,c"},{"name":8,"pos":"1,2,3"},)"
         R"(5,{"name":16},{"name":2,"pos":"nan,0,0"},{"name":"2","pos":"0,0,0"},{"pos":"0,0,0"},)"
         R"({"name":4096,"pos":"1,2"},{"name":32,"pos":7},{"name":8192,"pos":"0,0,0"}]})",
         [](const PlayerData& d) {
             // Two entries survive: 8 with a full position, and 16, whose missing position becomes
             // an empty text. The others fall out for a number that is no sphere (3, 8192), a name
             // that is text or absent, a position that is not three finite numbers, or for not
             // being an object.
             EXPECT_EQ(d.gameScene, (std::vector<SceneSphereData>{{8, "1,2,3"}, {16, ""}}));
         }},
        {"board of the wrong kind", R"({"gameScene":{"name":2}})",
         [](const PlayerData& d) { EXPECT_TRUE(d.gameScene.empty()); }},
        {"prop counts", R"({"propDic":{"0":2,"x":1,"1":-3,"7":"many","2":1e12}})",
         [](const PlayerData& d) {
             // The key "x" is no number and the count "many" is no number, so both entries go. The
             // count -3 is clamped to 0 and 1e12 to INT_MAX.
             EXPECT_EQ(d.propDic, (std::vector<std::pair<int, int>>{{0, 2}, {1, 0}, {2, INT_MAX}}));
         }},
        {"owned skins", R"({"playerAllSkin":[1,"2",3,null,4.5,3000000000],"currentSkin":1})",
         [](const PlayerData& d) {
             // Unlike counts, skin ids are neither rounded nor clamped: 4.5 and 3000000000 are
             // dropped with the text and the null, since a changed id would mean another skin.
             EXPECT_EQ(d.playerAllSkin, (std::vector<int>{1, 3}));
         }},
        {"skin below -1 is repaired", R"({"currentSkin":-7})",
         [](const PlayerData& d) {
             // The replaced skin also becomes the one owned skin, as the file lists none.
             EXPECT_EQ(d.currentSkin, 3);
             EXPECT_EQ(d.playerAllSkin, std::vector<int>{3});
         }},
        {"null everywhere", R"({"maxScore":null,"gameScene":null,"propDic":null,"isSfx":null})",
         [](const PlayerData& d) { EXPECT_EQ(d.maxScore, 0); }},
        {"coins as text, skins as an object, props as a list",
         R"({"coinNum":"777","playerAllSkin":{"3":true,"5":true},"propDic":[2,1]})",
         [](const PlayerData& d) {
             // The text "777" is not converted, even though it reads as a number.
             EXPECT_EQ(d.coinNum, 90);
             EXPECT_EQ(d.playerAllSkin, std::vector<int>{3});
             EXPECT_TRUE(d.propDic.empty());
         }},
        {"a board larger than the tray could ever hold", OversizedBoard(),
         [](const PlayerData& d) {
             // Fatal, so that back() below is never called on an empty board.
             ASSERT_EQ(d.gameScene.size(), PlayManager::kBoardLimit);
             // The last one kept has y kBoardLimit - 1, so the surplus is cut from the end of the
             // list.
             EXPECT_EQ(d.gameScene.back().pos,
                       "0," + std::to_string(PlayManager::kBoardLimit - 1) + ",0");
         }},
    };
    // Counts the copies kept so far. The data folder is not emptied between cases, so each file
    // lands under the next name.
    unsigned number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteProfile(c.file);
        PlayerManager& p = StartAgain();
        c.check(p.data());
        // Each repair replaces a stored value: the bytes as they were are kept first, each file
        // under the next free name.
        const auto kept = engine::AtomicFile::DamagedPath(ProfilePath(), number++);
        EXPECT_EQ(ReadFile(kept), c.file);
        EXPECT_TRUE(log().Contains(kept));
        // The repair is in memory only at this point; loading does not write it back.
        EXPECT_EQ(ReadProfile(), c.file);
        // This save overwrites the profile with the repaired values, after which the kept copy is
        // the one place that still has the old bytes.
        p.SaveGameScene(std::vector<BoardSphere*>{});
        EXPECT_EQ(ReadFile(kept), c.file) << "the copy outlives the repaired file";
        for (int n : {p.GetCoinNum(), p.GetMaxScore(), p.GetCurrentScore(), p.GetLevel()})
            EXPECT_GE(n, 0);
    }
    // A separate run for the wording of the log: one line for a clamped number and one for a value
    // of the wrong type.
    WriteProfile(R"({"coinNum":-5,"isSfx":0})");
    StartAgain();
    EXPECT_TRUE(log().Contains("player_data: coinNum is out of range, using 0"));
    EXPECT_TRUE(log().Contains("player_data: isSfx has the wrong type, keeping the default"));
}

// Where the file's bytes cannot be kept aside, a repair would lose them: the run plays on the
// repaired values and never writes the file.
TEST_F(PlayerManagerTest, AFileThatNeedsARepairButCannotBeKeptAsideIsNeverOverwritten) {
    const std::string file = R"({"coinNum":"777","maxScore":12})";
    WriteProfile(file);
    // A directory on every name a copy could take leaves no free one, so keeping the bytes aside
    // has to fail.
    for (unsigned n = 0; n < engine::AtomicFile::kMaxDamagedCopies; ++n)
        std::filesystem::create_directory(engine::AtomicFile::DamagedPath(ProfilePath(), n));
    PlayerManager& p = Start();
    EXPECT_FALSE(p.savesToFile());
    // Values that are in order still load; only writing is given up.
    EXPECT_EQ(p.GetMaxScore(), 12);
    p.AddCoinNum(10);
    StepFrames(1);
    // The save is called as usual and must leave the file alone, so the coins added above are lost
    // when the run ends.
    p.SaveGameScene(std::vector<BoardSphere*>{});
    EXPECT_EQ(ReadProfile(), file);
    EXPECT_TRUE(log().Contains("is left as it is"));
}

// A file that is there but cannot be understood is kept aside and the game starts afresh.
TEST_F(PlayerManagerTest, DamagedFileIsSetAsideAndANewProfileBegins) {
    // The files fail in two ways: the text cannot be parsed, or it parses to something that is not
    // an object. The byte 0xff never occurs in valid UTF-8, and the binary case passes its length
    // because it begins with a null byte.
    const struct {
        const char* name;
        std::string file;
        const char* reason;
    } cases[] = {
        {"empty", "", "parse error"},
        {"cut off", kNewProfile.substr(0, 120), "parse error"},
        {"an array", "[1,2]", "the profile is not a JSON object"},
        {"null", "null", "the profile is not a JSON object"},
        {"not UTF-8", "{\"gameScene\":[{\"name\":2,\"pos\":\"\xff\"}]}", "parse error"},
        {"binary", std::string("\0\x01\x02", 3), "parse error"},
    };
    unsigned number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteProfile(c.file);
        PlayerManager& p = StartAgain();
        EXPECT_TRUE(log().Contains("parse local data error:"));
        EXPECT_TRUE(log().Contains(c.reason));
        // Every damaged file is kept: a later one never replaces an earlier one.
        const auto damaged = engine::AtomicFile::DamagedPath(ProfilePath(), number++);
        // The damaged bytes are moved to the side unchanged, including those of the empty file.
        EXPECT_EQ(ReadFile(damaged), c.file);
        EXPECT_TRUE(log().Contains(damaged));
        // Here the new profile is on disk right after the start, unlike after a repair, where the
        // old file stays until the next save.
        EXPECT_EQ(ReadProfile(), kNewProfile);
        EXPECT_EQ(p.GetCoinNum(), 90);
        EXPECT_EQ(p.GetCurrentSkin(), 3);
    }
    // Checked again once all cases are through, so a later file that replaced an earlier copy's
    // name would be noticed.
    for (unsigned n = 0; n < number; ++n)
        EXPECT_TRUE(std::filesystem::exists(engine::AtomicFile::DamagedPath(ProfilePath(), n)));
}

// A profile out of reach for now (no file handle left, no permission, a disk error) may be
// whole: it is neither set aside nor overwritten, and the run plays on a new profile in memory.
TEST_F(PlayerManagerTest, AProfileThatCannotBeReadIsLeftAsItIs) {
    {
        PlayerManager& p = Start();
        p.AddCoinNum(500);
        p.SaveGameScene(Board({{8, {0, -2, 0}}}));
    }
    const std::string whole = ReadProfile();
    // Start is split into its steps here: the tables must load while files can still be opened,
    // and only the manager's Init may run without a free handle.
    Restart();
    LoadTables();
    {
        // The handles are taken for this block only, so that the file can be read again in the
        // checks below.
        testsupport::NoFreeFileHandles exhausted;
        engine::Single<PlayerManager>::Create().Init();
    }
    PlayerManager& p = PlayerManager::Instance();
    EXPECT_TRUE(log().Contains("parse local data error:"));
    // This is the system's own text for a process that has run out of file handles, so the real
    // cause reaches the log.
    EXPECT_TRUE(log().Contains("Too many open files"));
    EXPECT_FALSE(p.savesToFile());
    EXPECT_EQ(p.GetCoinNum(), 90);
    EXPECT_EQ(p.GetCurrentSkin(), 3);
    p.AddCoinNum(1);
    StepFrames(1);
    // By now the file could be written again. The save must still be refused, because the manager
    // holds a new profile and would replace the whole one.
    p.SaveGameScene(Board({{2, {0, 0, 0}}}));
    EXPECT_TRUE(log().Contains("save player data error:"));
    EXPECT_EQ(ReadProfile(), whole);
    EXPECT_FALSE(std::filesystem::exists(engine::AtomicFile::DamagedPath(ProfilePath())));
    // Once it can be read again, nothing of it was lost.
    EXPECT_EQ(StartAgain().GetCoinNum(), 590);

    // Something that is no file at all stays where it is too.
    std::filesystem::remove(ProfilePath());
    // A directory on the profile's path exists but cannot be read as a file, which has to count as
    // out of reach and not as damaged.
    std::filesystem::create_directories(ProfilePath());
    PlayerManager& again = StartAgain();
    EXPECT_EQ(again.GetCoinNum(), 90);
    again.SaveGameScene(std::vector<BoardSphere*>{});
    EXPECT_TRUE(std::filesystem::is_directory(ProfilePath()));
    EXPECT_FALSE(std::filesystem::exists(engine::AtomicFile::DamagedPath(ProfilePath())));
}

// A damaged file that cannot be moved aside would be lost by the next write: it stays, unwritten.
TEST_F(PlayerManagerTest, ADamagedFileThatCannotBeSetAsideIsNeverOverwritten) {
    WriteProfile("{\"coinNum\":4000,");
    // The same blocked names as in the repair test, but this file cannot be parsed at all, so
    // nothing of it is loaded and play starts on the default 90 coins.
    for (unsigned n = 0; n < engine::AtomicFile::kMaxDamagedCopies; ++n)
        std::filesystem::create_directory(engine::AtomicFile::DamagedPath(ProfilePath(), n));
    PlayerManager& p = Start();
    EXPECT_TRUE(log().Contains("parse local data error:"));
    EXPECT_FALSE(p.savesToFile());
    EXPECT_EQ(p.GetCoinNum(), 90);
    p.AddCoinNum(10);
    StepFrames(1);
    p.SaveGameScene(std::vector<BoardSphere*>{});
    EXPECT_EQ(ReadProfile(), "{\"coinNum\":4000,");
}

TEST_F(PlayerManagerTest, FailedWriteLogsAndKeepsPlaying) {
    PlayerManager& p = Start();
    std::filesystem::remove(ProfilePath());
    // The profile is replaced after a normal start, so writing is still allowed and fails only
    // when tried. The entry inside keeps the directory from being removed or replaced like an
    // empty one.
    std::filesystem::create_directories(ProfilePath() / "in-the-way");
    p.AddCoinNum(10);
    p.SaveGameScene(std::vector<BoardSphere*>{});
    EXPECT_TRUE(log().Contains("save player data error:"));
    // 90 from the new profile plus the 10 added: a failed write does not undo the change in
    // memory.
    EXPECT_EQ(p.GetCoinNum(), 100);
}

// Skins of a build with more of them, and repeats, stay in the file for that build; play and the
// shop count only the table's own skins, each once. A skin in use that the table lacks is
// replaced, and the file as it was is kept aside first.
TEST_F(PlayerManagerTest, StoredSkinsOutsideTheTableOrRepeatedStayInTheFile) {
    // The table's skins are 0 to 7. In the first case 3, 7 and 5 of the six stored ids count as
    // owned. In the last, 9 is unknown, so skin 3 takes its place and is appended to the list,
    // which makes one owned.
    const struct {
        const char* name;
        std::string file;
        std::vector<int> stored;  // after the start, in the file at the next save
        int ownedCount;
        int current;
        bool keptAside;
    } cases[] = {
        {"beyond the table and negative",
         R"({"playerAllSkin":[3,7,8,-1,5,99],"currentSkin":5})",
         {3, 7, 8, -1, 5, 99},
         3,
         5,
         false},
        {"repeated",
         R"({"playerAllSkin":[4,3,4,4,3],"currentSkin":4})",
         {4, 3, 4, 4, 3},
         2,
         4,
         false},
        {"in use but no skin", R"({"playerAllSkin":[3,6],"currentSkin":12})", {3, 6}, 2, 3, true},
        {"none of the table's",
         R"({"playerAllSkin":[9,9],"currentSkin":9})",
         {9, 9, 3},
         1,
         3,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, because the check below looks at the first DamagedPath name and
        // would otherwise find the copy of an earlier case.
        for (const auto& entry : std::filesystem::directory_iterator(dataDir()))
            std::filesystem::remove(entry.path());
        WriteProfile(c.file);
        PlayerManager& p = StartAgain();
        EXPECT_EQ(p.GetAllSkin(), c.stored);
        EXPECT_EQ(p.OwnedSkinCount(), c.ownedCount);
        EXPECT_EQ(p.GetCurrentSkin(), c.current);
        EXPECT_EQ(std::filesystem::exists(engine::AtomicFile::DamagedPath(ProfilePath())),
                  c.keptAside);
        auto& events = Record(p);
        p.OnAllUIInited();
        // Only the skin's own event is looked for; the announcement raises others around it.
        EXPECT_NE(
            std::find(events.begin(), events.end(), "CurrentSkin " + std::to_string(c.current)),
            events.end());
        p.SaveGameScene(std::vector<BoardSphere*>{});
        // A save followed by a load shows that ids unknown to this table survive the round trip,
        // in their order and with their repeats.
        EXPECT_EQ(StartAgain().GetAllSkin(), c.stored);
    }
}

// Loading is in proportion to the size of the file (the bench holds the time); what it keeps of
// many prop entries is their first order, a repeated id taking the later count.
TEST_F(PlayerManagerTest, ManyPropEntriesLoadInTheirOrder) {
    constexpr int kEntries = 100000;
    // Id 7 comes first with 1, again in the countdown with 7 % 5 = 2, then as "07" with 9 and at
    // last with 3. "07" and "7" are the same id, so there are 100000 different ones, and 7 keeps
    // its first place with the count 3.
    std::string file = R"({"propDic":{"7":1,)";
    for (int id = kEntries; id > 0; --id)
        file += "\"" + std::to_string(id) + "\":" + std::to_string(id % 5) + ",";
    file += R"("07":9,"7":3}})";
    WriteProfile(file);
    PlayerManager& p = Start();
    const auto props = p.data().propDic;  // a copy: StartAgain frees this profile
    ASSERT_EQ(props.size(), static_cast<std::size_t>(kEntries));
    EXPECT_EQ(props.front(), (std::pair<int, int>{7, 3}));
    // The countdown starts right behind id 7, with 100000 and the count 0.
    EXPECT_EQ(props[1], (std::pair<int, int>{kEntries, kEntries % 5}));
    EXPECT_EQ(props.back(), (std::pair<int, int>{1, 1}));
    EXPECT_EQ(p.GetPropNum(kEntries - 1), (kEntries - 1) % 5);
    // And they are written back in that order.
    p.SaveGameScene(std::vector<BoardSphere*>{});
    EXPECT_EQ(StartAgain().data().propDic, props);
}

TEST_F(PlayerManagerTest, PropsAreUsedOnlyWhenEnoughAreThere) {
    PlayerManager& p = Start();
    auto& events = Record(p);
    EXPECT_FALSE(p.UseProp(0, 1));  // never given
    EXPECT_EQ(p.GetPropNum(0), 0);
    p.SetPropNum(0, 1);
    EXPECT_TRUE(events.empty());  // SetPropNum announces nothing
    // A request for more than is there takes nothing, not even the one prop that could be spent.
    EXPECT_FALSE(p.UseProp(0, 2));
    EXPECT_EQ(p.GetPropNum(0), 1);
    EXPECT_TRUE(p.UseProp(0, 1));
    EXPECT_EQ(p.GetPropNum(0), 0);
    // The refused uses raised no event; the one that went through reports the prop's id and the
    // count left.
    EXPECT_EQ(events, Strings{"PropNum 0 0"});
    // The sum stops at INT_MAX instead of wrapping round, so the 5 added next are lost and taking
    // 5 away gives INT_MAX - 5.
    p.AddPropNum(1, INT_MAX);
    p.AddPropNum(1, 5);
    p.AddPropNum(1, -5);
    EXPECT_EQ(p.GetPropNum(1), INT_MAX - 5);
    p.SetPropNum(2, -3);
    EXPECT_EQ(p.GetPropNum(2), 0);
}

TEST_F(PlayerManagerTest, CountsStayWithinTheirLimits) {
    PlayerManager& p = Start();
    auto& events = Record(p);
    p.UseCoin(50);
    // The first call leaves 40 of the 90 coins, so this one asks for more than there is. Unlike a
    // prop, it is not refused but takes the rest, and the event reports 0.
    p.UseCoin(50);
    EXPECT_EQ(p.GetCoinNum(), 0);
    EXPECT_EQ(events, (Strings{"Coin 40", "Coin 0"}));
    p.AddCoinNum(INT_MAX);
    p.AddCoinNum(INT_MAX);
    EXPECT_EQ(p.GetCoinNum(), INT_MAX);
    // INT_MIN has no positive counterpart in int, so this also catches a plain negation.
    p.UseCoin(INT_MIN);  // taking away a negative amount adds, still within the limit
    EXPECT_EQ(p.GetCoinNum(), INT_MAX);
    p.AddCurrentScore(-10);
    EXPECT_EQ(p.GetCurrentScore(), 0);
    p.SetMaxScore(-1);
    EXPECT_EQ(p.GetMaxScore(), 0);
    p.SetLevel(INT_MAX);
    p.AddLevel(1);
    EXPECT_EQ(p.GetLevel(), INT_MAX);
    p.SetFuseNum(INT_MAX);
    p.AddFuseNum(1);
    EXPECT_EQ(p.GetFuseNum(), INT_MAX);
    p.SetMaxSphereNum(-4);
    EXPECT_EQ(p.GetMaxSphereNum(), 0);
    p.SetMaxSphereNum(INT_MAX);
    p.AddMaxSphereNum(INT_MAX);
    EXPECT_EQ(p.GetMaxSphereNum(), INT_MAX);
}

TEST_F(PlayerManagerTest, ScoresAnnounceTheBestBeforeTheCurrent) {
    PlayerManager& p = Start();
    p.SetMaxScore(100);
    // Recording starts after the set-up, so the event for the best score of 100 is not in the
    // list.
    auto& events = Record(p);
    p.SetCurrentScore(120);
    EXPECT_EQ(events, (Strings{"MaxScore 120", "CurrentScore 120"}));
    events.clear();
    p.SetCurrentScore(50);
    EXPECT_EQ(events, Strings{"CurrentScore 50"});
    EXPECT_EQ(p.GetMaxScore(), 120);
    events.clear();
    // 50 + 80 = 130 passes the best of 120, so adding raises the best score just as setting does.
    p.AddCurrentScore(80);
    EXPECT_EQ(events, (Strings{"MaxScore 130", "CurrentScore 130"}));
}

TEST_F(PlayerManagerTest, LevelUpRestartsTheFusionCount) {
    PlayerManager& p = Start();
    p.SetLevel(4);
    p.SetFuseNum(7);
    auto& events = Record(p);
    // The stored 7 fusions belong to level 4 and do not carry over to level 5.
    p.AddLevel(1);
    EXPECT_EQ(events, (Strings{"Level 5", "FuseNum 0"}));

    // AddLevel(0) keeps the stored count only while a board is saved.
    p.SetFuseNum(6);
    events.clear();
    p.AddLevel(0);
    EXPECT_EQ(events, (Strings{"Level 5", "FuseNum 0"}));
    p.SaveGameScene(Board({{2, {0, 0, 0}}}));
    p.SetFuseNum(6);
    events.clear();
    p.AddLevel(0);
    EXPECT_EQ(events, (Strings{"Level 5", "FuseNum 6"}));
    events.clear();
    // A saved board protects the count only when the level stays the same; a real step up still
    // clears it.
    p.AddLevel(1);
    EXPECT_EQ(events, (Strings{"Level 6", "FuseNum 0"}));
}

TEST_F(PlayerManagerTest, SkinsAreRefusedOutsideTheTableAndWhenOwned) {
    PlayerManager& p = Start();
    auto& events = Record(p);
    // 8 is the first id past the table, as 7 is accepted below, and -1 is the mark of a profile
    // with no skin chosen yet.
    for (int bad : {8, 100, -1}) {
        p.SetCurrentSkin(bad);
        p.AddSkin(bad);
        EXPECT_TRUE(log().Contains("设置皮肤数据错误" + std::to_string(bad)));
        EXPECT_TRUE(log().Contains("增加皮肤数据错误" + std::to_string(bad)));
    }
    // An owned skin is refused with its own message and raises no event, so the shop is not told
    // of a purchase.
    p.AddSkin(3);
    EXPECT_TRUE(log().Contains("已经有了这个皮肤"));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(p.GetCurrentSkin(), 3);
    p.AddSkin(7);
    // The new skin is put on before the change in the collection is announced.
    EXPECT_EQ(events, (Strings{"CurrentSkin 7", "SkinNum 7"}));
    EXPECT_EQ(p.GetAllSkin(), (std::vector<int>{3, 7}));
    events.clear();
    p.SetCurrentSkin(3);
    EXPECT_EQ(events, Strings{"CurrentSkin 3"});
}

TEST_F(PlayerManagerTest, SwitchesAndFlags) {
    PlayerManager& p = Start();
    auto& events = Record(p);
    p.SetIsSfs(false);
    p.SetIsMusic(false);
    p.SetIsVibbation(false);
    p.SetIsShopFirstAds();
    EXPECT_EQ(events, (Strings{"Sfx 0", "Music 0", "Vibbation 0", "FirstShopAds 0"}));
    EXPECT_FALSE(p.GetIsSfx() || p.GetIsMusic() || p.GetIsVibbation() || p.GetIsShopFirstAds());
    p.SetNeedleGuide();
    // This always leaves 0, whichever value was drawn at the start.
    p.SetIsPingFen();
    EXPECT_TRUE(p.GetNeedleGuide());
    EXPECT_EQ(p.GetIsPingFen(), 0);
    // Still the four events from before: the needle guide and the rating are set silently.
    EXPECT_EQ(events.size(), 4u);
    // Nothing of this reaches the file until the next board save.
    EXPECT_EQ(ReadProfile(), kNewProfile);
}

TEST_F(PlayerManagerTest, RestartReArmsBothAwardFlags) {
    PlayerManager& p = Start();
    engine::Event<> onRestGame;
    p.SubscribeRestGame(onRestGame);
    // The manager is expected to hang exactly two handlers on the restart event.
    EXPECT_EQ(onRestGame.Count(), 2u);
    // Both flags are true in a new profile, so they have to be cleared first for the restart to
    // show an effect.
    p.Set1024Get(false);
    p.Set2048Get(false);
    onRestGame.Raise();
    EXPECT_TRUE(p.Get1024Get());
    EXPECT_TRUE(p.Get2048Get());
}

TEST_F(PlayerManagerTest, AnnouncementWithAnEmptySavedBoard) {
    WriteProfile(R"({"maxScore":900,"playerLevel":4,"currentScore":500,"currentFuseNum":3,)"
                 R"("coinNum":12,"currentSkin":6,"playerAllSkin":[3,6],"propDic":{"1":4},)"
                 R"("maxSphereNum":2,"isPingFen":0})");
    PlayerManager& p = Start();
    engine::Event<> onUIInited;
    // Here the announcement comes through the event the manager subscribes to; the next test calls
    // OnAllUIInited directly.
    p.SubscribeUIInited(onUIInited);
    auto& events = Record(p);
    onUIInited.Raise();
    // With no board saved there is no game to go on with, so the stored score of 500 and the 3
    // fusions are announced as 0. The best score, the level and what the player owns are kept.
    EXPECT_EQ(events,
              (Strings{"MaxScore 900", "Level 4", "FuseNum 0", "CurrentScore 0", "PropNum 0 0",
                       "PropNum 1 4", "Coin 12", "CurrentSkin 6", "MaxSphereNum 2"}));
    // Every listed prop now has an entry, in the order given.
    EXPECT_EQ(p.data().propDic, (std::vector<std::pair<int, int>>{{1, 4}, {0, 0}}));
}

TEST_F(PlayerManagerTest, AnnouncementWithASavedBoardKeepsTheGameInProgress) {
    WriteProfile(R"({"maxScore":900,"playerLevel":4,"currentScore":500,"currentFuseNum":3,)"
                 R"("gameScene":[{"name":4,"pos":"0,-2,0"}],"currentSkin":6,"isPingFen":1})");
    PlayerManager& p = Start();
    auto& events = Record(p);
    p.OnAllUIInited();
    // The single saved sphere is enough to keep the 3 fusions and the score of 500. The coins are
    // missing from the file and come out as the default of 90.
    EXPECT_EQ(events,
              (Strings{"MaxScore 900", "Level 4", "FuseNum 3", "CurrentScore 500", "PropNum 0 0",
                       "PropNum 1 0", "Coin 90", "CurrentSkin 6", "MaxSphereNum 0"}));
}

TEST_F(PlayerManagerTest, SavedPropCountsUseDecimalKeys) {
    PlayerManager& p = Start();
    // The announcement creates the entries for props 0 and 1 in that order, which gives the order
    // of the keys in the file.
    p.OnAllUIInited();
    p.AddPropNum(0, 2);
    p.AddPropNum(1, 1);
    p.SaveGameScene(std::vector<BoardSphere*>{});
    EXPECT_NE(ReadProfile().find(R"("propDic":{"0":2,"1":1})"), std::string::npos);
    EXPECT_EQ(StartAgain().GetPropNum(0), 2);
}

}  // namespace
