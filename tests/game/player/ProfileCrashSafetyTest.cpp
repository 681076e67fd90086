// The profile must survive the program dying at any moment of a save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/Function.h"
#include "engine/core/GameObject.h"
#include "engine/device/AtomicFile.h"
#include "game/player/PlayerDataJson.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace {

struct SavedSphere : engine::ComponentOf<SavedSphere> {
    int sphereName = 2;
    engine::Vector3 SavedPosition() const { return transform()->position(); }
};

class ProfileCrashSafetyTest : public playertest::ProfileTest {
protected:
    // A crowded board, so that each save writes a file of some size.
    std::vector<SavedSphere*> CrowdedBoard(int count) {
        std::vector<SavedSphere*> board;
        for (int i = 0; i < count; ++i) {
            auto* go = engine::GameObject::Create("s");
            go->transform()->SetPosition({-1.6f + 0.0123f * i, -2.4f + 0.0371f * i, 0});
            auto* s = go->AddComponent<SavedSphere>();
            s->sphereName = 2 << (i % 12);
            board.push_back(s);
        }
        return board;
    }

    // What the data folder holds, by name.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The profile as a fresh start would read it: none when it is unreadable or damaged.
    std::optional<PlayerData> Load() {
        std::string text, error;
        std::vector<std::string> repairs;
        if (engine::AtomicFile::Read(ProfilePath(), text, &error) !=
            engine::AtomicFile::ReadStatus::Ok)
            return std::nullopt;
        auto data = PlayerDataJson::Read(text, error, repairs);
        EXPECT_TRUE(repairs.empty());
        return data;
    }
};

TEST_F(ProfileCrashSafetyTest, KillingTheProgramDuringSavesNeverDamagesTheProfile) {
    PlayerManager& p = Start();
    const auto board = CrowdedBoard(400);
    p.SaveGameScene(board);
    std::mt19937 rng(7);
    int lastCoins = p.GetCoinNum();
    for (int round = 0; round < 25; ++round) {
        p.AddCoinNum(lastCoins - p.GetCoinNum());  // each child carries on from the last save
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child saves again and again, each save a little different, until it is killed.
            for (;;) {
                p.AddCoinNum(1);
                p.SaveGameScene(board);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(1000 + rng() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::optional<PlayerData> saved = Load();
        ASSERT_TRUE(saved) << "round " << round << ": the profile does not load";
        EXPECT_EQ(saved->gameScene.size(), board.size());
        EXPECT_GE(saved->coinNum, lastCoins);  // an older profile never replaces a newer one
        lastCoins = saved->coinNum;
    }
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "player_data.damaged"));
    // Strays from killed writes are cleared by the next start and do not stand in its way.
    PlayerManager& again = StartAgain();
    EXPECT_EQ(Listing(), std::vector<std::string>{"player_data"});
    EXPECT_FALSE(log().Contains("parse local data error:"));
    EXPECT_EQ(again.GetCoinNum(), lastCoins);
    again.SaveGameScene(std::vector<SavedSphere*>{});
    EXPECT_FALSE(log().Contains("save player data error:"));
    EXPECT_TRUE(Load()->gameScene.empty());
}

// What a crash of a careless writer would have left: a stray temporary file beside a cut-off
// profile. The game still starts, keeps the remains aside and saves normally again.
TEST_F(ProfileCrashSafetyTest, StrayTemporaryFileAndCutOffProfile) {
    {
        PlayerManager& p = Start();
        p.AddCoinNum(500);
        p.SaveGameScene(CrowdedBoard(3));
    }
    const std::string whole = ReadProfile();
    for (unsigned attempt : {0u, 1u}) {
        std::ofstream(engine::AtomicFile::TempPath(ProfilePath(), attempt), std::ios::binary)
            << whole.substr(0, whole.size() / 3);
    }
    WriteProfile(whole.substr(0, whole.size() / 2));

    PlayerManager& p = StartAgain();
    EXPECT_TRUE(log().Contains("parse local data error:"));
    EXPECT_EQ(ReadFile(dataDir() / "player_data.damaged"), whole.substr(0, whole.size() / 2));
    EXPECT_EQ(Listing(), (std::vector<std::string>{"player_data", "player_data.damaged"}));
    EXPECT_EQ(p.GetCoinNum(), 90);
    p.AddCoinNum(1);
    p.SaveGameScene(std::vector<SavedSphere*>{});
    EXPECT_FALSE(log().Contains("save player data error:"));
    ASSERT_TRUE(Load());
    EXPECT_EQ(Load()->coinNum, 91);
}

// A profile far larger than any the game writes (here a real one padded out) is not read whole
// at every start: it is kept aside as damaged and the game starts afresh.
TEST_F(ProfileCrashSafetyTest, AnOversizedProfileIsSetAsideUnread) {
    {
        PlayerManager& p = Start();
        p.AddCoinNum(500);
        p.SaveGameScene(CrowdedBoard(3));
    }
    const std::string padded = ReadProfile() + std::string(engine::AtomicFile::kMaxReadBytes, ' ');
    WriteProfile(padded);

    PlayerManager& p = StartAgain();
    EXPECT_TRUE(log().Contains("parse local data error:"));
    EXPECT_TRUE(log().Contains("bytes a file of the game may hold"));
    EXPECT_EQ(ReadFile(dataDir() / "player_data.damaged"), padded);
    EXPECT_EQ(p.GetCoinNum(), 90);
    ASSERT_TRUE(Load());
}

// What is paid for or earned must not wait for the next pause: a crash would take it back.
TEST_F(ProfileCrashSafetyTest, EarningsReachTheFileByTheEndOfTheFrame) {
    PlayerManager& p = Start();
    p.OnAllUIInited();
    StepFrames(2);
    const struct {
        const char* what;
        engine::Function<void()> change;
        engine::Function<void(const PlayerData&)> check;
    } cases[] = {
        {"coins earned", [&] { p.AddCoinNum(25); },
         [](const PlayerData& d) { EXPECT_EQ(d.coinNum, 115); }},
        {"coins spent", [&] { p.UseCoin(100); },
         [](const PlayerData& d) { EXPECT_EQ(d.coinNum, 15); }},
        {"a skin bought", [&] { p.AddSkin(5); },
         [](const PlayerData& d) {
             EXPECT_EQ(d.playerAllSkin, (std::vector<int>{3, 5}));
             EXPECT_EQ(d.currentSkin, 5);
         }},
        {"a skin chosen", [&] { p.SetCurrentSkin(3); },
         [](const PlayerData& d) { EXPECT_EQ(d.currentSkin, 3); }},
        {"a prop awarded", [&] { p.AddPropNum(1, 2); },
         [](const PlayerData& d) {
             EXPECT_EQ(d.propDic[1], (std::pair<int, int>{1, 2}));
         }},
        {"a prop used", [&] { EXPECT_TRUE(p.UseProp(1, 1)); },
         [](const PlayerData& d) {
             EXPECT_EQ(d.propDic[1], (std::pair<int, int>{1, 1}));
         }},
        {"the shop's first video", [&] { p.SetIsShopFirstAds(); },
         [](const PlayerData& d) { EXPECT_FALSE(d.isFirstShopAds); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = ReadProfile();
        c.change();
        EXPECT_EQ(ReadProfile(), before) << "not before the frame ends";
        StepFrames(1);
        ASSERT_TRUE(Load());
        c.check(*Load());
    }

    // Many changes in one frame make one write; a frame without any makes none.
    log().ClearCaptured();
    for (int i = 0; i < 10; ++i)
        p.AddCoinNum(1);
    StepFrames(3);
    int writes = 0;
    for (const auto& line : log().Captured())
        writes += line.text == "save player data";
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(Load()->coinNum, 25);

    // Announcing, settings and the game in progress are not earnings.
    log().ClearCaptured();
    p.OnAllUIInited();
    p.SetIsMusic(false);
    p.AddCurrentScore(40);
    StepFrames(2);
    EXPECT_FALSE(log().Contains("save player data"));
}

// The board in the file is the one of the last pause or quit, and the score of the game in
// progress is written only with its board, so that a start after a crash shows them together.
TEST_F(ProfileCrashSafetyTest, AWriteOfEarningsKeepsTheSavedGameTogether) {
    PlayerManager& p = Start();
    p.AddCurrentScore(300);
    p.AddFuseNum(4);
    p.SaveGameScene(CrowdedBoard(2));
    p.AddCurrentScore(500);
    p.AddFuseNum(2);
    p.AddCoinNum(7);
    StepFrames(1);
    ASSERT_TRUE(Load());
    EXPECT_EQ(Load()->coinNum, 97);
    EXPECT_EQ(Load()->gameScene.size(), 2u);
    EXPECT_EQ(Load()->currentScore, 300);
    EXPECT_EQ(Load()->currentFuseNum, 4);
    EXPECT_EQ(p.GetCurrentScore(), 800);
    p.SaveGameScene(CrowdedBoard(3));
    EXPECT_EQ(Load()->currentScore, 800);
    EXPECT_EQ(Load()->currentFuseNum, 6);
}

}  // namespace
