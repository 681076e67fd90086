// A prop paid from the stock and the board it works on reach the file together: the press
// writes the board as it stands with the stock as it was, the file keeps both while the prop
// works (a pause or a quit meanwhile included), and the end of its effect writes the board it
// left with the stock that paid for it. A crash at any moment finds the two in agreement.
#include <gtest/gtest.h>

#include <fstream>

#include "game/player/PlayerDataJson.h"
#include "tests/game/props/PropsTest.h"

namespace propstest {
namespace {

class PropSaveTest : public PropsTest {
protected:
    // The file as the next start after a crash would find it.
    PlayerData File() {
        std::ifstream in(dataDir() / PlayerManager::kFileName, std::ios::binary);
        std::string text(std::istreambuf_iterator<char>(in), {}), error;
        std::vector<std::string> repairs;
        const auto read = PlayerDataJson::Read(text, error, repairs);
        EXPECT_TRUE(read) << error;
        return read.value_or(PlayerData{});
    }
    static std::vector<int> Numbers(const PlayerData& d) {
        std::vector<int> out;
        for (const SceneSphereData& s : d.gameScene)
            out.push_back(s.name);
        return out;
    }
    static int Stock(const PlayerData& d, int id) {
        for (const auto& [prop, count] : d.propDic)
            if (prop == id)
                return count;
        return 0;
    }
};

TEST_F(PropSaveTest, ThePropsSpendAndItsEffectReachTheFileTogether) {
    const struct {
        const char* name;
        const char* button;
        int id;
        bool pauseWhileOut;
        bool quitWhileOut;  // else the effect runs to its end
    } cases[] = {
        {"bomb", "ButtonGroup/BombBtn", 0, false, false},
        {"bomb, paused while it works", "ButtonGroup/BombBtn", 0, true, false},
        {"bomb, quit while it works", "ButtonGroup/BombBtn", 0, false, true},
        {"needle", "ButtonGroup/NeedleBtn", 1, false, false},
        {"needle, paused while out", "ButtonGroup/NeedleBtn", 1, true, false},
        {"needle, quit while out", "ButtonGroup/NeedleBtn", 1, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        std::filesystem::remove(dataDir() / PlayerManager::kFileName);
        StartGame();
        SphereItem* small = Fixed(8, {-1, -2, 0});
        Fixed(128, {0.5f, -2, 0});
        player().AddPropNum(c.id, 2);
        ShowBar();
        Tap(c.button);
        ASSERT_EQ(player().GetPropNum(c.id), 1);
        EXPECT_EQ(Stock(File(), c.id), 2) << "the press keeps the stock it found";
        EXPECT_EQ(Numbers(File()), (std::vector<int>{8, 128})) << "with the board as it stands";
        if (c.pauseWhileOut) {
            runtime().SetPaused(true);
            EXPECT_EQ(Stock(File(), c.id), 2);
            EXPECT_EQ(Numbers(File()), (std::vector<int>{8, 128}));
            runtime().SetPaused(false);
            StepFrames(1);
        }
        if (c.quitWhileOut) {
            runtime().Quit();
            EXPECT_EQ(Stock(File(), c.id), 2);
            EXPECT_EQ(Numbers(File()), (std::vector<int>{8, 128}));
            Restart();
            StartGame();
            EXPECT_EQ(player().GetPropNum(c.id), 2) << "the prop is back, unused";
            EXPECT_EQ(play().gameSphereList.size(), 2u);
            continue;
        }
        if (c.id == 0) {
            StepSeconds(1);
        } else {
            PokeAt(small);
            StepSeconds(0.5);
        }
        ASSERT_TRUE(play().isGame) << "the prop has ended";
        EXPECT_EQ(Stock(File(), c.id), 1);
        EXPECT_EQ(Numbers(File()), std::vector<int>{128}) << "with the board it left";
        // A crash now: the next start has both.
        Restart();
        StartGame();
        EXPECT_EQ(player().GetPropNum(c.id), 1);
        EXPECT_EQ(play().gameSphereList.size(), 1u);
    }
}

}  // namespace
}  // namespace propstest
