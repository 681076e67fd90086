#include "engine/core/GameObject.h"
#include "game/analytics/AnalysisMgr.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/device/Device.h"
#include "engine/run/Runtime.h"
#include "game/play/ObjectPool.h"
#include "game/play/PropManager.h"
#include "game/play/SphereItem.h"
#include "game/ui/UIManager.h"
#include "services/adsdk/IFullScreenVideoAdInteractionListener.h"
#include "services/adsdk/IRewardAdInteractionListener.h"
#include "tests/game/analytics/AnalyticsTest.h"

namespace {

using analyticstest::AnalyticsTest;
using Texts = std::vector<std::string>;
constexpr int kMaxInt = std::numeric_limits<int>::max();

// The service is ready as soon as the game asks for it.
using AnalysisMgrTest = AnalyticsTest;

// The service needs a second and a half to start.
class LateServiceTest : public AnalyticsTest {
protected:
    LateServiceTest() : AnalyticsTest(1.5) {}
};

TEST_F(LateServiceTest, NothingIsSentUntilTheFirstYesThenTheIdAndTheSkinOnce) {
    EXPECT_EQ(service().objectName(), "TouTiaoTongJi");
    player().AddLevel(1);
    play().GameDie();
    PropManager::Instance().ClickPropBtn(PropManager::PropType::Bomb);
    StepSeconds(1.0);
    EXPECT_FALSE(analysis().IsInit());
    EXPECT_EQ(Reports(), Texts{});
    EXPECT_EQ(prefs().GetInt("playerLevel", 1), 1) << "a level not reported is not spent";

    ASSERT_TRUE(RunUntilReady());
    StepFrames(120);
    const std::string id = engine::Device::Instance().deviceUniqueIdentifier();
    EXPECT_EQ(service().userUniqueId(), id);
    // The new round the interface announced at start-up was held for the service.
    EXPECT_EQ(Reports(), (Texts{R"(SetCurrentSkinEvent {"SkinIndex":"3"})", "NewPlayEvent null"}));

    // Every frame asked once, until the first yes; the asks after it are not made at all. (A
    // call of another class in between starts a new record of the asks.)
    const std::string cls = services::AnalyticsService::kClassName;
    const Texts calls = BridgeCalls();
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls.front(), cls + ".Instance(TouTiaoTongJi) -> " + cls + "#1");
    EXPECT_EQ(Texts(calls.end() - 4, calls.end()),
              (Texts{cls + "#1.GetIsReady() -> yes", cls + "#1.setUserUniqueID(" + id + ") -> null",
                     cls + R"(#1.EventLog(SetCurrentSkinEvent, {"SkinIndex":"3"}) -> null)",
                     cls + "#1.EventLog(NewPlayEvent, null) -> null"}));
    EXPECT_GE(AskedNo(), 90u) << "1.5 s of frames";
    EXPECT_LE(AskedNo(), 100u) << "and the reports tried before the service was up";

    // Reports now go out.
    player().AddLevel(1);
    EXPECT_EQ(NewReports().back(), R"(enterLevelEvent {"enterLevel":"3"})");
}

TEST_F(LateServiceTest, PauseAndResumeArePassedOnWhetherReadyOrNot) {
    runtime().SetPaused(true);
    runtime().SetPaused(false);
    ASSERT_FALSE(analysis().IsInit());
    ASSERT_TRUE(RunUntilReady());
    runtime().SetPaused(true);
    EXPECT_EQ(service().lifecycle(), (std::deque<std::string>{"onPause", "onResume", "onPause"}));
}

TEST_F(LateServiceTest, AServiceThatNeverStartsIsAskedEveryFrameAndGetsNothing) {
    RestartWith(-1);
    for (int i = 0; i < 300; ++i) {
        player().AddCurrentScore(10);
        StepFrames(1);
    }
    EXPECT_EQ(service().reportCount(), 0);
    EXPECT_EQ(service().droppedReports(), 0) << "nothing is even handed over";
    EXPECT_GE(AskedNo(), 300u);
    EXPECT_LE(BridgeCalls().size(), 4u) << "the repeated question counted up, not recorded anew";
}

// One row per report of the table: what the game does, and the report it gives.
struct EventCase {
    const char* what;
    void (*act)();
    const char* report;
};

TEST_F(AnalysisMgrTest, EveryGameEventGivesItsReportWithItsParameters) {
    player().AddLevel(1);
    player().AddCurrentScore(120);
    NewReports();
    const EventCase cases[] = {
        {"level up", [] { PlayerManager::Instance().AddLevel(1); },
         R"(enterLevelEvent {"enterLevel":"3"})"},
        {"skin switched", [] { PlayerManager::Instance().SetCurrentSkin(5); },
         R"(OnSelectSkinEvent {"SkinIndex":"5"})"},
        {"round lost", [] { PlayManager::Instance().GameDie(); },
         R"(DieEvent {"level":"3","currentScore":"120","currentMaxScore":"120"})"},
        {"prop button", [] { PropManager::Instance().ClickPropBtn(PropManager::PropType::Needle); },
         R"(OnClickPropEvent {"Prop":"Needle"})"},
        {"needle used", [] { PropManager::Instance().UseNeedleProp({}); },
         R"(OnUsePropEvent {"Prop":"Needle"})"},
        {"top sphere", [] { PlayManager::Instance().OnMaxSphereFuse(4096); },
         R"(MaxSphereFuseEvent {"MaxSphere":"4096"})"},
        {"new round", [] { PlayManager::Instance().RestGame(); }, "NewPlayEvent null"},
        {"rated", [] { UIManager::Instance()->AppOfScore(4); }, R"(AppOfScoreEvent {"Score":"4"})"},
        {"rating closed", [] { UIManager::Instance()->AppOfScore(0); },
         R"(AppOfScoreEvent {"Score":"0"})"},
    };
    for (const EventCase& c : cases) {
        c.act();
        EXPECT_EQ(NewReports(), Texts{c.report}) << c.what;
    }

    // The revive runs the bomb first: the use is reported at once, the revive when it is done.
    player().AddCurrentScore(64);
    NewReports();
    play().ReviveGame();
    EXPECT_EQ(NewReports(), Texts{R"(OnUsePropEvent {"Prop":"Bomb"})"});
    ASSERT_TRUE(RunUntil([&] { return Reports().back().starts_with("ReviveEvent"); }, 120));
    EXPECT_EQ(Reports().back(),
              R"(ReviveEvent {"level":"3","currentScore":"64","currentMaxScore":"120"})");

    // The file holds the same, one JSON line each, parameters in their order.
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), Reports().size());
    EXPECT_EQ(lines.back()["name"], "ReviveEvent");
    EXPECT_EQ(lines.back()["params"].dump(),
              R"({"level":"3","currentScore":"64","currentMaxScore":"120"})");
}

TEST_F(AnalysisMgrTest, OnlyAWatchedRewardedVideoAndAClosedFullScreenOneAreReported) {
    using Reward = services::IRewardAdInteractionListener;
    AdsMgr& ads = AdsMgr::Instance();
    auto reward = net().FillReward();
    StepFrames(1);
    ads.ShowRewardedVideo([] {});
    net().FireReward(reward, [](Reward& l) { l.OnAdShow(); });
    net().FireReward(reward, [](Reward& l) { l.OnAdClose(); });
    StepFrames(2);
    EXPECT_EQ(NewReports(), Texts{}) << "closed before its end";

    reward = net().FillReward();
    StepFrames(1);
    ads.ShowRewardedVideo([] {});
    net().WatchRewardToEnd(reward);
    StepFrames(2);
    EXPECT_EQ(NewReports(), Texts{R"(WathAdsEvent {"type":"Rewarded"})"});

    using Video = services::IFullScreenVideoAdInteractionListener;
    auto video = net().FillVideo();
    StepFrames(1);
    ads.ShowInterstitial();
    net().FireVideo(video, [](Video& l) { l.OnAdShow(); });
    net().FireVideo(video, [](Video& l) { l.OnAdClose(); });
    StepFrames(2);
    EXPECT_EQ(NewReports(), Texts{R"(WathAdsEvent {"type":"Interstitial"})"});
}

TEST_F(AnalysisMgrTest, ALevelIsReportedOnceAcrossRunsEvenWhenTheSaveFileIsLost) {
    player().AddLevel(1);
    EXPECT_EQ(NewReports(), Texts{R"(enterLevelEvent {"enterLevel":"2"})"});
    EXPECT_EQ(prefs().GetInt("playerLevel"), 2);
    player().AddLevel(0);  // the start-up announcement of the same level
    EXPECT_EQ(NewReports(), Texts{});

    // The profile is gone but the device's preferences are kept.
    RestartWith(0, [this] { std::filesystem::remove(dataDir() / PlayerManager::kFileName); });
    EXPECT_EQ(player().GetLevel(), 1);
    NewReports();
    player().AddLevel(1);
    EXPECT_EQ(NewReports(), Texts{}) << "level 2 was reported by an earlier run";
    player().AddLevel(1);
    EXPECT_EQ(NewReports(), Texts{R"(enterLevelEvent {"enterLevel":"3"})"});
}

TEST_F(AnalysisMgrTest, BestScoreMilestonesEvery2000KeptOnTheDevice) {
    NewReports();
    player().SetMaxScore(1999);
    EXPECT_EQ(NewReports(), Texts{});
    EXPECT_EQ(prefs().GetInt("MaxScoreEvent"), 2000) << "the default, held from the start";
    player().SetMaxScore(2000);
    EXPECT_EQ(NewReports(), Texts{R"(maxScoreEvent {"maxScore":"2000"})"});
    EXPECT_EQ(prefs().GetInt("MaxScoreEvent"), 4000);
    // A jump over several milestones reports one per change.
    player().SetMaxScore(9000);
    EXPECT_EQ(NewReports(), Texts{R"(maxScoreEvent {"maxScore":"4000"})"});
    player().SetMaxScore(9001);
    EXPECT_EQ(NewReports(), Texts{R"(maxScoreEvent {"maxScore":"6000"})"});
    EXPECT_EQ(prefs().GetInt("MaxScoreEvent"), 8000);

    // Kept across runs.
    RestartWith(0);
    NewReports();
    player().SetMaxScore(9002);
    EXPECT_EQ(Only("maxScoreEvent"), Texts{R"(maxScoreEvent {"maxScore":"8000"})"});
    EXPECT_EQ(prefs().GetInt("MaxScoreEvent"), 10000);
}

TEST_F(AnalysisMgrTest, CurrentScoreMilestonesLastTheRunAndANewRoundDoesNotResetThem) {
    NewReports();
    player().SetCurrentScore(1999);
    EXPECT_EQ(NewReports(), Texts{});
    player().SetCurrentScore(2000);
    // The best score follows the current one and reports first.
    EXPECT_EQ(NewReports(), (Texts{R"(maxScoreEvent {"maxScore":"2000"})",
                                   R"(currentScoreEvent {"currentScore":"2000"})"}));
    player().SetCurrentScore(3999);
    EXPECT_EQ(NewReports(), Texts{});
    player().SetCurrentScore(9000);
    EXPECT_EQ(NewReports(), (Texts{R"(maxScoreEvent {"maxScore":"4000"})",
                                   R"(currentScoreEvent {"currentScore":"4000"})"}));
    EXPECT_EQ(analysis().currentscore, 6000);

    // A new round: its score passes 2000 and 4000 again without a report.
    play().RestGame();
    EXPECT_EQ(NewReports(), Texts{"NewPlayEvent null"});
    for (int score : {2000, 4000, 5999})
        player().SetCurrentScore(score);
    EXPECT_EQ(NewReports(), Texts{});
    player().SetCurrentScore(6000);
    EXPECT_EQ(Only("currentScoreEvent"), (Texts{R"(currentScoreEvent {"currentScore":"2000"})",
                                                R"(currentScoreEvent {"currentScore":"4000"})",
                                                R"(currentScoreEvent {"currentScore":"6000"})"}));
}

TEST_F(LateServiceTest, AMilestonePassedBeforeTheServiceIsReadyIsSpentAllTheSame) {
    player().SetCurrentScore(1999);
    player().SetCurrentScore(2000);
    EXPECT_EQ(prefs().GetInt("MaxScoreEvent"), 4000);
    EXPECT_EQ(analysis().currentscore, 4000);
    ASSERT_TRUE(RunUntilReady());
    StepFrames(1);
    // The best-score milestone is kept for the service; the current-score one is not.
    EXPECT_EQ(Only("maxScoreEvent"), Texts{R"(maxScoreEvent {"maxScore":"2000"})"});
    EXPECT_EQ(Only("currentScoreEvent"), Texts{});
}

// What the game reports at start-up, when the interface announces the profile: the service
// cannot have answered yet.
TEST_F(LateServiceTest, AStartUpsNewRoundAndBestScoreMilestoneReachTheServiceOnceItIsReady) {
    // A board in progress at 5000 points whose best-score milestone lags behind.
    player().SetMaxScore(7000);
    prefs().SetInt("MaxScoreEvent", 2000);
    player().SetCurrentScore(5000);
    auto* sphere = static_cast<SphereItem*>(ObjectPool::Instance().GetSphere(8));
    sphere->transform()->SetParent(play()._sphereGroup->transform(), true);
    sphere->RecoveryInit({0, -2, 0});
    play().AddGameSphere(sphere);
    RestartWith(1.5);
    ASSERT_EQ(player().GetGameScene().size(), 1u);
    ASSERT_TRUE(RunUntilReady());
    StepFrames(1);
    // The restored round's current-score milestone was reported by the run that reached it.
    EXPECT_EQ(Reports(), (Texts{R"(SetCurrentSkinEvent {"SkinIndex":"3"})",
                                R"(maxScoreEvent {"maxScore":"2000"})"}));

    // A start on an empty board begins a new round.
    play().RestGame();
    RestartWith(1.5);
    ASSERT_TRUE(RunUntilReady());
    StepFrames(1);
    EXPECT_EQ(Reports(), (Texts{R"(SetCurrentSkinEvent {"SkinIndex":"3"})",
                                R"(maxScoreEvent {"maxScore":"4000"})", "NewPlayEvent null"}));
}

TEST_F(LateServiceTest, OnlyAFewReportsAreHeldForAServiceThatIsLate) {
    for (int i = 0; i < 20; ++i)
        player().SetCurrentScore(0);
    int warnings = 0;
    for (const engine::LogLine& line : log().Captured())
        warnings += line.text.find("the service is still not ready") != std::string::npos;
    EXPECT_EQ(warnings, 1) << "said once, not once per report";
    ASSERT_TRUE(RunUntilReady());
    StepFrames(1);
    EXPECT_EQ(Reports().size(), 1 + AnalysisMgr::kHeldReports);
}

TEST_F(AnalysisMgrTest, MilestonesNearTheLargestScoreNeitherOverflowNorRepeat) {
    // A preference file edited by hand.
    prefs().SetInt("MaxScoreEvent", kMaxInt - 5);
    NewReports();
    player().SetMaxScore(kMaxInt);
    EXPECT_EQ(NewReports(),
              Texts{"maxScoreEvent {\"maxScore\":\"" + std::to_string(kMaxInt - 5) + "\"}"});
    EXPECT_EQ(prefs().GetInt("MaxScoreEvent"), kMaxInt);

    // The last current-score milestone a score can reach, then nothing more.
    player().SetMaxScore(0);
    NewReports();
    analysis().currentscore = 2147482000;
    player().SetCurrentScore(kMaxInt);
    player().SetCurrentScore(0);
    NewReports();
    player().SetCurrentScore(kMaxInt);
    player().SetCurrentScore(kMaxInt);
    EXPECT_EQ(Only("currentScoreEvent"),
              Texts{R"(currentScoreEvent {"currentScore":"2147482000"})"});
    EXPECT_GT(analysis().currentscore, kMaxInt);
}

TEST_F(AnalysisMgrTest, TheCurrentSkinIsReportedOncePerRun) {
    const auto skinReports = [this] { return Only("SetCurrentSkinEvent"); };
    StepFrames(60);
    EXPECT_EQ(skinReports(), Texts{R"(SetCurrentSkinEvent {"SkinIndex":"3"})"});
    player().SetCurrentSkin(2);
    EXPECT_EQ(skinReports().size(), 1u) << "a switch has its own report";
    RestartWith(0);
    StepFrames(60);
    EXPECT_EQ(skinReports(), Texts{R"(SetCurrentSkinEvent {"SkinIndex":"2"})"});
    int lines = 0;
    for (const auto& line : Lines())
        lines += line["name"] == "SetCurrentSkinEvent";
    EXPECT_EQ(lines, 2) << "both runs append to one file";
}

}  // namespace
