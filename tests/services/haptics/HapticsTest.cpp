/*
 * Exercises the haptics service from both ends: the records and counters it keeps, and the rumble
 * calls it sends to a controller backend. Pulses are asked for directly, patterns through a preset
 * player instantiated from the built assets. The fixture's frame loop then moves time on so that
 * the later pulses of a pattern come due. Without a call to Plug a test hands the service no
 * controller, and plays are still recorded and counted.
 */
#include "services/haptics/Haptics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "services/haptics/HapticPresetPlayer.h"
#include "tests/support/EngineTest.h"

namespace {

using services::Haptics;
using services::HapticType;

// A controller that is there and keeps what it was asked to do.
struct FakeRumble : engine::RumbleBackend {
    // The clock reading is stored with each call, so a test can check when a rumble came and not
    // just that it came.
    struct Call {
        float low, high;
        int ms;
        double at;
    };
    // These point at the fixture's own members, because the backend itself is moved into the
    // service. A test can still read the calls and flip the connection afterwards.
    std::vector<Call>* calls;
    bool* connected;
    engine::Runtime* runtime;
    bool Connected() override { return *connected; }
    void Rumble(float low, float high, int ms) override {
        calls->push_back({low, high, ms, runtime->time().RealtimeSinceStartup()});
    }
};

class HapticsTest : public testsupport::EngineTest {
protected:
    Haptics& haptics() { return Haptics::Instance(); }
    void Plug() {
        auto backend = engine::MakeUnique<FakeRumble>();
        backend->calls = &rumbles;
        backend->connected = &connected;
        backend->runtime = &runtime();
        haptics().SetRumbleBackend(std::move(backend));
    }
    // Null when the prefab does not load, so callers assert on the result before using it. Each
    // call instantiates another object.
    services::HapticPresetPlayer* LoadPresets() {
        auto* prefab = engine::Resources::Instance().Load<engine::GameObject>(
            services::HapticPresetPlayer::kResourcePath);
        if (!prefab)
            return nullptr;
        return engine::Instantiate(prefab)->GetComponent<services::HapticPresetPlayer>();
    }

    std::vector<FakeRumble::Call> rumbles;
    bool connected = true;
};

TEST_F(HapticsTest, WithoutAControllerPulsesAndPatternsAreRecordedAndCounted) {
    haptics().Init();
    EXPECT_TRUE(haptics().initialised());
    // One frame puts the clock at 1/60 s, the time the first record is checked against below.
    StepFrames(1);
    haptics().Haptic(HapticType::MediumImpact);
    haptics().Haptic(HapticType::MediumImpact);
    haptics().Haptic(HapticType::HeavyImpact);
    auto* player = LoadPresets();
    ASSERT_NE(player, nullptr);
    player->PlayPreset(8);

    EXPECT_EQ(haptics().PulseCount(HapticType::MediumImpact), 2);
    EXPECT_EQ(haptics().PulseCount(HapticType::HeavyImpact), 1);
    // The total covers pulses of every type, here 2 + 1, and leaves the pattern out.
    EXPECT_EQ(haptics().PulseCount(), 3);
    EXPECT_EQ(haptics().PatternCount(), 1);
    EXPECT_EQ(haptics().PatternCount(8), 1);
    EXPECT_EQ(haptics().PatternCount(7), 0);

    const auto recent = haptics().Recent();
    // Three pulses and one pattern share a single history, oldest first, so the pattern is at
    // index 3.
    ASSERT_EQ(recent.size(), 4u);
    EXPECT_EQ(recent[0].kind, Haptics::Record::Kind::Pulse);
    EXPECT_EQ(recent[0].type, HapticType::MediumImpact);
    EXPECT_NEAR(recent[0].time, 1.0 / 60, 1e-9);
    EXPECT_FALSE(recent[0].rumbled);
    EXPECT_EQ(recent[3].kind, Haptics::Record::Kind::Pattern);
    EXPECT_EQ(recent[3].preset, 8);
}

TEST_F(HapticsTest, PresetListHasTheNumberedPatternsTheGameUses) {
    auto* player = LoadPresets();
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(log().Contains("bad value")) << "the preset resource loads cleanly";
    // Presets are numbered from 0, so the preset 8 played by the other tests needs at least nine
    // entries.
    ASSERT_GE(player->presetCount(), 9);
    for (const auto& preset : player->presets) {
        EXPECT_FALSE(preset.name.empty());
        EXPECT_FALSE(preset.pulses.empty()) << preset.name;
        EXPECT_GT(preset.Length(), 0) << preset.name;
    }

    // Valid numbers run from 0 to presetCount() - 1. These two calls sit just outside either end,
    // and neither may be counted as played.
    player->PlayPreset(player->presetCount());
    player->PlayPreset(-1);
    EXPECT_EQ(haptics().PatternCount(), 0);
    EXPECT_TRUE(log().Contains("haptics: no preset -1"));
}

TEST_F(HapticsTest, ControllerRumblesEachPulseOfAPatternOnTime) {
    Plug();
    auto* player = LoadPresets();
    ASSERT_NE(player, nullptr);
    const auto& pattern = player->presets[8];
    player->PlayPreset(8);
    // The extra tenth of a second lets the last pulse come due even if it falls between two
    // frames.
    StepSeconds(pattern.Length() + 0.1);
    ASSERT_EQ(rumbles.size(), pattern.pulses.size());
    for (std::size_t i = 0; i < rumbles.size(); ++i) {
        // No frame is stepped before the pattern starts, so the clock reading can be compared
        // directly with the pulse's offset. A pulse may be off by up to one frame.
        EXPECT_NEAR(rumbles[i].at, pattern.pulses[i].time, 1.0 / 60 + 1e-6) << i;
        // Seconds become rounded milliseconds: 0.04 s gives 40, even if the product lands slightly
        // below it.
        EXPECT_EQ(rumbles[i].ms, static_cast<int>(std::lround(pattern.pulses[i].duration * 1000)));
        EXPECT_GT(rumbles[i].low + rumbles[i].high, 0);
    }
    EXPECT_TRUE(haptics().Last()->rumbled);

    // A new pattern replaces what is left of the last; a pulse starts at once.
    rumbles.clear();
    player->PlayPreset(3);  // a heartbeat: its last beats are far off
    player->PlayPreset(0);
    haptics().Haptic(HapticType::MediumImpact);
    // Running on gives leftover heartbeat beats time to show up as extra calls.
    StepSeconds(2);
    EXPECT_EQ(rumbles.size(), 3u) << "heartbeat's first beat, the tap, the pulse";

    // Pulled out: nothing rumbles, everything is still counted.
    connected = false;
    rumbles.clear();
    haptics().Haptic(HapticType::MediumImpact);
    StepFrames(2);
    EXPECT_TRUE(rumbles.empty());
    EXPECT_FALSE(haptics().Last()->rumbled);
    // One pulse was played with the controller in and one with it out, which makes two.
    EXPECT_EQ(haptics().PulseCount(HapticType::MediumImpact), 2);
}

TEST_F(HapticsTest, HistoryKeepsTheLatestPlaysOnly) {
    // With the Selection pulse after the loop, kHistory + 11 plays are made, so the oldest 11 must
    // drop out of the history. The counters are not cut with it: LightImpact still reads kHistory
    // + 10.
    for (std::size_t i = 0; i < Haptics::kHistory + 10; ++i)
        haptics().Haptic(HapticType::LightImpact);
    haptics().Haptic(HapticType::Selection);
    EXPECT_EQ(haptics().Recent().size(), Haptics::kHistory);
    EXPECT_EQ(haptics().Recent().back().type, HapticType::Selection);
    EXPECT_EQ(haptics().PulseCount(HapticType::LightImpact),
              static_cast<int>(Haptics::kHistory + 10));
    haptics().ClearRecords();
    EXPECT_EQ(haptics().PulseCount(), 0);
    EXPECT_TRUE(haptics().Recent().empty());
    EXPECT_EQ(haptics().Last(), nullptr);
}

}  // namespace
