/*
 * Follows the game's sound through a video: muted from the moment the video is asked for, and back
 * once the network reports its end. The scripted network fires the listener calls by hand, the
 * null audio backend tells what could be heard, and the recorded events tell whether a reward was
 * given.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/run/SceneInstance.h"
#include "game/main/GameManager.h"
#include "game/play/AudioManager.h"
#include "game/player/PlayerManager.h"
#include "platform/headless/NullAudio.h"
#include "tests/game/ads/AdsTestSupport.h"

namespace {

// The game started on the scripted ad network: the videos the facade plays silence the game,
// and their end brings the sound back.
class AudioDuringVideosTest : public adstest::AdsTest {
protected:
    AudioDuringVideosTest() {
        // The ads manager is made and listened to before the start-up. What the start-up itself
        // records is thrown away at the end, so the counts begin at zero.
        Listen(engine::SceneInstance<AdsMgr>::Create("AdsMgr"));
        GameManager::Init();
        StepFrames(1);
        heard.clear();
    }
    platform::NullAudio& out() {
        return *engine::AudioSystem::Instance().backendAs<platform::NullAudio>();
    }
    bool MusicOn() { return AudioManager::Instance()->bgAS->isPlaying(); }
};

TEST_F(AudioDuringVideosTest, ARewardedVideoSilencesTheGameUntilItCloses) {
    // The last row guards the player's setting: the end of a video lifts the mute but must not
    // start music that was switched off.
    const struct {
        const char* what;
        bool music;
        bool watched;
    } cases[] = {
        {"watched to its end", true, true},
        {"closed early", true, false},
        {"watched, music off", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerManager::Instance().SetIsMusic(c.music);
        auto ad = ReadyReward();
        heard.clear();
        Press();
        EXPECT_TRUE(out().muted());
        EXPECT_FALSE(MusicOn());
        // A sound started during the video has to stay silent too, which stopping the music alone
        // would not achieve.
        AudioManager::Instance()->PlayFuse();
        EXPECT_EQ(out().audibleCount(), 0);
        if (c.watched) {
            net.WatchRewardToEnd(ad);
        } else {
            // Closing without a reward must still bring the sound back, so its return cannot hang
            // on the reward.
            net.FireReward(ad, [](auto& l) { l.OnAdClose(); });
        }
        StepFrames(2);
        EXPECT_EQ(Count("stop"), 1);
        EXPECT_FALSE(out().muted());
        EXPECT_EQ(MusicOn(), c.music);
        EXPECT_EQ(Count("reward"), c.watched ? 1 : 0);
    }
}

TEST_F(AudioDuringVideosTest, AFullScreenVideoSilencesTheGameUntilItEndsOrFails) {
    using Listener = services::IFullScreenVideoAdInteractionListener;
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "fails while playing" : "closed");
        auto ad = ReadyVideo();
        AdsMgr::Instance().ShowInterstitial();
        EXPECT_TRUE(out().muted());
        net.FireVideo(ad, [](Listener& l) { l.OnAdShow(); });
        StepFrames(1);
        EXPECT_TRUE(out().muted());
        // An error is an end of its own: no close follows it here, so the error alone must lift
        // the mute.
        net.FireVideo(ad, [fails](Listener& l) {
            if (fails)
                l.OnVideoError();
            else
                l.OnAdClose();
        });
        StepFrames(2);
        EXPECT_FALSE(out().muted());
        EXPECT_TRUE(MusicOn());
    }
}

}  // namespace
