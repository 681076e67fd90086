// The notice below the HUD that tells the player their progress is not reaching its file, or
// that a damaged save was kept under another name: shown in the interface language, once for a
// spell of failures, under the player's finger without taking it, and gone once saving works.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Localization.h"
#include "game/player/SaveProblem.h"
#include "game/ui/SaveNotice.h"
#include "tests/game/ui/UIManagerTest.h"

namespace uitest {
namespace {

namespace fs = std::filesystem;

class SaveNoticeTest : public InterfaceTest {
protected:
    fs::path ProfilePath() const { return dataDir() / PlayerManager::kFileName; }
    bool NoticeShown() { return Shown("SaveNotice"); }
    std::string Said() { return TextOf("SaveNotice/Label"); }
    // Lines of the log that hold the text.
    int Logged(const std::string& text) {
        int n = 0;
        for (const engine::LogLine& line : log().Captured())
            n += line.text.find(text) != std::string::npos;
        return n;
    }
    // Something earned, which is written at the end of its frame.
    void Earn() {
        player().AddCoinNum(1);
        StepFrames(1);
    }
};

TEST_F(SaveNoticeTest, AFailingSaveIsToldOnceWithItsReasonWithoutTakingTouchesAndGoesWhenSavingWorks) {
    ASSERT_FALSE(NoticeShown());
    // Nothing can replace a folder that holds something.
    fs::remove(ProfilePath());
    fs::create_directories(ProfilePath() / "in-the-way");
    Earn();
    ASSERT_TRUE(NoticeShown());
    EXPECT_EQ(player().saveProblem().kind, SaveProblem::Kind::NotWritten);
    EXPECT_NE(Said().find("Progress could not be saved"), std::string::npos) << Said();
    EXPECT_NE(Said().find(player().saveProblem().detail), std::string::npos) << Said();
    EXPECT_EQ(Said().find(ProfilePath().string()), std::string::npos) << "the reason, not the path";

    // Play goes on under it: a finger there reaches what lies beneath.
    std::vector<engine::RaycastResult> hits;
    engine::EventSystem::RaycastAll(CentreOf(Find("SaveNotice")), hits);
    for (const engine::RaycastResult& hit : hits)
        EXPECT_FALSE(hit.gameObject->transform()->IsChildOf(Find("SaveNotice")->transform()))
            << hit.gameObject->name;

    for (int i = 0; i < 5; ++i)
        Earn();
    EXPECT_EQ(Logged("progress not saved"), 1);
    StepSeconds(SaveNotice::kShowSeconds + 0.5);
    EXPECT_FALSE(NoticeShown());

    fs::remove_all(ProfilePath());
    Earn();
    EXPECT_EQ(player().saveProblem().kind, SaveProblem::Kind::None);
    EXPECT_TRUE(fs::is_regular_file(ProfilePath()));
    // A new spell of failures is told again.
    fs::remove(ProfilePath());
    fs::create_directories(ProfilePath() / "in-the-way");
    Earn();
    EXPECT_TRUE(NoticeShown());
    EXPECT_EQ(Logged("progress not saved"), 2);
}

TEST_F(SaveNoticeTest, ADamagedSaveIsShownUnderTheNameItIsKeptAsInEitherLanguage) {
    const struct {
        const char* language;
        const char* says;
    } cases[] = {{"English", "Your saved game was damaged"}, {"Chinese", "你的存档已损坏"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        std::ofstream(ProfilePath(), std::ios::binary | std::ios::trunc) << "{\"coinNum\":40";
        StartAgain();
        engine::Localization::Instance().SetCurrentLanguage(c.language);
        ASSERT_TRUE(NoticeShown());
        EXPECT_NE(Said().find(c.says), std::string::npos) << Said();
        const std::string name = player().saveProblem().detail;
        EXPECT_TRUE(fs::exists(dataDir() / name)) << name;
        EXPECT_NE(Said().find(name), std::string::npos) << Said();
    }
}

// A file that cannot be read stays the player's: this run saves nothing over it, and says so,
// until nothing is in its place any more.
TEST_F(SaveNoticeTest, AnUnreadableSaveIsLeftAsItIsUntilItIsGone) {
    fs::remove(ProfilePath());
    fs::create_directories(ProfilePath());
    StartAgain();
    ASSERT_TRUE(NoticeShown());
    EXPECT_EQ(player().saveProblem().kind, SaveProblem::Kind::NotRead);
    EXPECT_NE(Said().find("cannot be read"), std::string::npos) << Said();
    Earn();
    EXPECT_TRUE(fs::is_directory(ProfilePath()));

    fs::remove(ProfilePath());
    Earn();
    EXPECT_TRUE(fs::is_regular_file(ProfilePath()));
    EXPECT_EQ(player().saveProblem().kind, SaveProblem::Kind::None);
    EXPECT_FALSE(NoticeShown());
}

}  // namespace
}  // namespace uitest
