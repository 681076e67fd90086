/*
 * Follows the offer made after a lost round: the message, the button that clears small spheres for
 * a watched video, and the decline that starts a new game. Most tests lose a round through Lose,
 * step time until the button they need answers, tap it, and then read the panel, the board and the
 * play state. Videos come from the scripted network, so a test decides when one is ready and how
 * it ends. The waits depend on the fade times checked in the first test: 1.6 s for the clear
 * button and 3.4 s for the decline.
 */
#include <gtest/gtest.h>

#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "tests/game/ui/PanelTest.h"

namespace paneltest {
namespace {

class RevivePanelTest : public PanelTest {
protected:
    RevivePanel& panel() { return *Panel("RevivePanel")->GetComponent<RevivePanel>(); }
    bool open() { return Shown("RevivePanel"); }
    engine::Button* clear() { return panel().clearBtm; }
    engine::Button* no() { return panel().noBtn; }
    engine::CanvasGroup* btnCG() { return panel().btnCG; }
    // Loses the round with a few small spheres and one big one on the board.
    void Lose() {
        for (float x : {-1.0f, -0.3f, 0.4f})
            Place(4, {x, -2.2f, 0});
        Place(128, {1.1f, -2.0f, 0});
        // Gives the placed spheres, which are free under physics, half a second to move before the
        // round ends.
        StepSeconds(0.5);
        play().GameDie();
    }
    // Counts the spheres on the board that bear this number; each match adds 1.
    int Board(int number) {
        int n = 0;
        for (SphereBase* s : play().gameSphereList)
            n += s->sphereName == number;
        return n;
    }
};

TEST_F(RevivePanelTest, MessageFirstThenTheOfferThenLateTheDecline) {
    Lose();
    ASSERT_TRUE(open());
    RevivePanel& p = panel();
    // At 1.25 s the message and the buttons are both half visible, one fading out as the other
    // fades in. The decline is still hidden at 2.95 s, half visible at 3.15 s and full at 3.4 s.
    const struct {
        double at;  // seconds since the loss
        float message, buttons, decline;
        bool declineAnswers;
    } steps[] = {
        {0.25, 0.5f, 0, 0, false}, {0.55, 1, 0, 0, false}, {1.25, 0.5f, 0.5f, 0, false},
        {1.55, 0, 1, 0, false},    {2.95, 0, 1, 0, false}, {3.15, 0, 1, 0.5f, false},
        {3.4, 0, 1, 1, true},
    };
    double now = 0;
    for (const auto& s : steps) {
        // Times in the table count from the loss but StepSeconds takes a duration, so the second
        // step runs 0.55 - 0.25 = 0.3 s.
        StepSeconds(s.at - now);
        now = s.at;
        SCOPED_TRACE(s.at);
        EXPECT_NEAR(p.dieHintCG->alpha, s.message, 0.06f);
        EXPECT_NEAR(p.btnCG->alpha, s.buttons, 0.06f);
        EXPECT_NEAR(p.noBtnCg->alpha, s.decline, 0.08f);
        // Half visible is not enough: at 3.15 s the button is still disabled.
        EXPECT_EQ(no()->enabled(), s.declineAnswers);
    }
}

TEST_F(RevivePanelTest, TheDeclineIgnoresPressesUntilItHasFadedIn) {
    Lose();
    // At 2 s the offer is fully visible but the decline has not begun to fade in. The 1.4 s below
    // bring the total to 3.4 s.
    StepSeconds(2);
    Tap(no()->gameObject());
    EXPECT_TRUE(open()) << "too early";
    EXPECT_FALSE(play().isGame);
    StepSeconds(1.4);
    Tap(no()->gameObject());
    EXPECT_FALSE(open());
    EXPECT_TRUE(play().isGame) << "a new game";
    EXPECT_TRUE(play().gameSphereList.empty());
    EXPECT_EQ(player().GetCurrentScore(), 0);
}

TEST_F(RevivePanelTest, TheClearButtonIsUsableOnlyWithAVideoReady) {
    // The round without a video comes first, since nothing here takes a loaded one away again. It
    // shows none, so the count of 1 in the second round belongs to that round.
    for (bool ready : {false, true}) {
        SCOPED_TRACE(ready);
        if (ready)
            ReadyReward();
        Lose();
        EXPECT_EQ(clear()->IsInteractable(), ready);
        StepSeconds(1.6);
        Tap(clear()->gameObject());
        EXPECT_EQ(net.shownRewards.size(), ready ? 1u : 0u);
        EXPECT_TRUE(open()) << "nothing granted before the video has been watched";
        // Neither round ends through the panel, so the game is restarted and the panel hidden by
        // hand.
        play().RestGame();
        Panel("RevivePanel")->SetActive(false);
    }
}

TEST_F(RevivePanelTest, AVideoWatchedToItsEndClearsTheSmallSpheresAndPlayGoesOn) {
    ReadyReward();
    Lose();
    int revived = 0;
    auto sub = play().OnReviveGame.Connect([&] { ++revived; });
    StepSeconds(1.6);
    Tap(clear()->gameObject());
    ASSERT_NE(Video(), nullptr);
    WatchToEnd(Video());
    EXPECT_FALSE(open());
    // The panel closes as soon as the video has paid out, but play resumes later, when the
    // clearing is done; hence a bounded wait and not a direct check.
    ASSERT_TRUE(RunUntil([&] { return play().isGame; }, 120));
    EXPECT_EQ(revived, 1);
    EXPECT_EQ(Board(4), 0);
    EXPECT_EQ(Board(128), 1) << "big spheres stay";
    // Play must also stay live afterwards, not just for the frame in which it resumed.
    StepSeconds(2);
    EXPECT_TRUE(play().isGame);
}

TEST_F(RevivePanelTest, AVideoClosedEarlyGrantsNothingAndTheButtonWaitsForTheNextVideo) {
    ReadyReward();
    Lose();
    StepSeconds(1.6);
    Tap(clear()->gameObject());
    // Sends the close callback alone, with nothing before it to say that the video was watched.
    CloseEarly(Video());
    StepSeconds(1);
    EXPECT_TRUE(open());
    EXPECT_FALSE(play().isGame);
    EXPECT_FALSE(clear()->IsInteractable()) << "no video to show now";
    Tap(clear()->gameObject());
    // The tap on the disabled button started no second video.
    EXPECT_EQ(net.shownRewards.size(), 1u);
    ReadyReward();
    // The panel has stayed open all along, so the button must pick up the new video without being
    // shown again.
    EXPECT_TRUE(clear()->IsInteractable()) << "the next video has loaded";
    Tap(clear()->gameObject());
    ASSERT_EQ(net.shownRewards.size(), 2u);
    WatchToEnd(Video());
    EXPECT_FALSE(open());
}

// A video still running when the player started again pays no revive into the new game.
TEST_F(RevivePanelTest, AVideoFinishedAfterTheRestartRevivesNothing) {
    ReadyReward();
    Lose();
    int revived = 0;
    auto sub = play().OnReviveGame.Connect([&] { ++revived; });
    // Long enough for the decline to answer, as it is needed while the video is still running.
    StepSeconds(3.4);
    Tap(clear()->gameObject());
    // Kept so that this same video can be finished after the new game has begun.
    auto video = Video();
    Tap(no()->gameObject());
    ASSERT_FALSE(open());
    WatchToEnd(video);
    // Leaves time for a late revive to show itself.
    StepSeconds(1);
    EXPECT_EQ(revived, 0);
    EXPECT_TRUE(play().isGame);
}

// Spheres still rolling when the round was lost can fuse into an award number; the award panel
// shows over the revive panel, but neither its closing nor the queue running dry resumes play.
TEST_F(RevivePanelTest, ALostRoundStaysLostThroughAnAwardAndTheQueueRunningDry) {
    Lose();
    int ends = 0;
    auto sub = queue().OnCallEventEnd.Connect([&] { ++ends; });
    play().ShowGetPanel(512);
    // The award panel goes through the hint queue and is not up at once.
    StepSeconds(1.1);
    ASSERT_TRUE(Shown("GetPanel"));
    Tap("GetPanel", "AwardBtn");
    EXPECT_FALSE(Shown("GetPanel"));
    // The end of the queue was really signalled, so the checks below cover the moment at which
    // play could have resumed.
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(play().isGame) << "the round is still lost";
    EXPECT_TRUE(open());
    // A lost round lets no drop through.
    const engine::Vector3 at = play().sphereTmp->transform()->position();
    engine::Input::Instance().PressFinger(0, engine::Screen::Instance().size() * 0.5f);
    StepFrames(1);
    engine::Input::Instance().ReleaseFinger(0);
    StepFrames(1);
    // The waiting sphere has neither followed the finger nor dropped.
    EXPECT_EQ(play().sphereTmp->transform()->position(), at);

    StepSeconds(3.4);
    Tap(no()->gameObject());
    EXPECT_TRUE(play().isGame);
    // A second loss, this time with a video ready, to show that an award in between does not spoil
    // the revive either.
    play().GameDie();
    ReadyReward();
    play().ShowGetPanel(2048);
    StepSeconds(1.1);
    Tap("GetPanel", "AwardBtn");
    EXPECT_FALSE(play().isGame);
    // Revived: play goes on once the clearing has run.
    StepSeconds(1.6);
    Tap(clear()->gameObject());
    WatchToEnd(Video());
    ASSERT_TRUE(RunUntil([&] { return play().isGame; }, 120));
    EXPECT_FALSE(play().isDie);
}

// Giving up with the HUD's restart button is not a full tray: the panel says the round was ended
// by choice, in either language, and offers the same two ways on; a round lost afterwards says
// it was lost again.
TEST_F(RevivePanelTest, ARoundGivenUpSaysItEndedByChoiceNotThatTheTrayIsFull) {
    // Joins title and tip as "title / tip", the form used in the table, and reads them afresh on
    // each call.
    const auto message = [this] {
        const auto text = [this](const char* path) {
            return Find("RevivePanel", path)->GetComponent<engine::Text>()->text;
        };
        return text("DieHit/Text") + " / " + text("DieHit/Tip");
    };
    const struct {
        const char* language;
        const char* gaveUp;
        const char* lost;
    } cases[] = {
        {"English", "Round over / You chose to end this round.",
         "Out of room! / The tray is full to the top."},
        {"Chinese", "本局结束 / 你选择了结束这一局。", "放不下啦！ / 托盘已经堆满了。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Set before the round ends, so that the panel opens in this language.
        ASSERT_TRUE(engine::Localization::Instance().SetCurrentLanguage(c.language));
        Place(8, {0.5f, -2.1f, 0});
        StepSeconds(0.5);
        // Giving up takes two taps: the HUD button opens the restart panel, and its restart button
        // leads to the revive offer.
        Tap(canvas->transform()->Find("Top/RestGameBtn")->gameObject());
        Tap("RestGamePanel", "RestGameBg/RestartBtn");
        ASSERT_TRUE(open());
        EXPECT_EQ(message(), c.gaveUp);
        StepSeconds(3.4);
        EXPECT_EQ(btnCG()->alpha, 1) << "the same offer follows";
        Tap(no()->gameObject());
        ASSERT_FALSE(open());

        // Lost in the game that the decline has just started, so wording left over from the round
        // given up would show here.
        Lose();
        ASSERT_TRUE(open());
        EXPECT_EQ(message(), c.lost);
        StepSeconds(3.4);
        // Starts a new game again, from which the next language begins.
        Tap(no()->gameObject());
    }
}

}  // namespace
}  // namespace paneltest
