#include "game/play/MBVibrations.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/run/Single.h"
#include "game/play/PropManager.h"
#include "game/player/PlayerManager.h"
#include "game/tables/ConfigManager.h"
#include "game/tables/ModelManager.h"
#include "services/haptics/Haptics.h"
#include "tests/game/play/PlayTest.h"
#include "tests/support/EngineTest.h"

namespace {

using services::Haptics;
using services::HapticType;

class MBVibrationsTest : public testsupport::EngineTest {
protected:
    MBVibrationsTest() {
        runtime().time().SetWallClock([this] { return now_; });
        engine::Single<Tables::ModelManager>::Create().InitSystemData();
        engine::Single<Manager::ConfigManager>::Create().Init();
        engine::Single<PlayerManager>::Create().Init();
        engine::Single<MBVibrations>::Create().Init();
    }
    // Wall-clock time moves on; the haptics spacing goes by it, not by frames.
    void Wait(double seconds) { now_ += seconds; }
    int Pulses() const { return Haptics::Instance().PulseCount(HapticType::MediumImpact); }
    engine::GameObject* Object(const char* name) { return engine::GameObject::Create(name); }

    double now_ = 100;
};

TEST_F(MBVibrationsTest, BothCallbacksOfAContactGiveOnePulse) {
    MBVibrations& v = MBVibrations::Instance();
    auto* a = Object("8");
    auto* b = Object("8");
    auto* c = Object("16");
    v.Vibrations(a, b);
    v.Vibrations(b, a);
    EXPECT_EQ(Pulses(), 1);

    // The next contact, well after: its first callback pulses again, its second does not.
    Wait(0.2);
    v.Vibrations(b, c);
    v.Vibrations(c, b);
    EXPECT_EQ(Pulses(), 2);

    // A contact with the floor has one callback only; the next contact still pulses.
    auto* floor = Object("Ground");
    Wait(0.2);
    v.Vibrations(a, floor);
    Wait(0.2);
    v.Vibrations(c, a);
    v.Vibrations(a, c);
    EXPECT_EQ(Pulses(), 4);
}

// The second callback of a contact gives no pulse even when the spacing has run out since the
// first: a contact is one pulse at most, whatever the timing.
TEST_F(MBVibrationsTest, TheSecondCallbackOfAContactNeverPulses) {
    MBVibrations& v = MBVibrations::Instance();
    auto* a = Object("8");
    auto* b = Object("8");
    v.Vibrations(a, b);
    Wait(0.2);
    v.Vibrations(b, a);
    EXPECT_EQ(Pulses(), 1);

    // Nor when the first one fell within the spacing of a pulse and the second just past it.
    auto* c = Object("16");
    Wait(1);
    v.Vibrations();
    Wait(0.1299);
    v.Vibrations(a, c);
    Wait(0.0002);
    v.Vibrations(c, a);
    EXPECT_EQ(Pulses(), 2);
}

TEST_F(MBVibrationsTest, APileOfContactsWithinTheSpacingGivesOnePulse) {
    MBVibrations& v = MBVibrations::Instance();
    std::vector<engine::GameObject*> pile;
    for (int i = 0; i < 8; ++i)
        pile.push_back(Object("4"));
    for (int i = 0; i + 1 < 8; ++i) {
        v.Vibrations(pile[i], pile[i + 1]);
        v.Vibrations(pile[i + 1], pile[i]);
        Wait(0.018);  // all of them within 130 ms of the first
    }
    EXPECT_EQ(Pulses(), 1);
}

// Removals are spaced by 150 ms, collisions by 130 ms, both from the same last pulse.
TEST_F(MBVibrationsTest, SpacingsShareTheLastPulse) {
    enum Kind { Removal, Collision };
    const struct {
        Kind first;
        double gap;
        Kind second;
        int pulses;
    } cases[] = {
        {Removal, 0.1499, Removal, 1},     {Removal, 0.1501, Removal, 2},
        {Removal, 0.14, Collision, 2},     {Collision, 0.14, Removal, 1},
        {Collision, 0.1299, Collision, 1}, {Collision, 0.1301, Collision, 2},
    };
    int expected = 0;
    for (const auto& c : cases) {
        const char* names[] = {"removal", "collision"};
        SCOPED_TRACE(testing::Message()
                     << names[c.first] << " then " << names[c.second] << " after " << c.gap);
        Wait(1);
        const int before = Pulses();
        auto play = [this](Kind kind) {
            if (kind == Removal)
                MBVibrations::Instance().Vibrations();
            else
                MBVibrations::Instance().Vibrations(Object("a"), Object("b"));
        };
        play(c.first);
        Wait(c.gap);
        play(c.second);
        EXPECT_EQ(Pulses() - before, c.pulses);
        expected += c.pulses;
    }
    EXPECT_EQ(Pulses(), expected);
}

TEST_F(MBVibrationsTest, PresetsPlayByTheirNumber) {
    MBVibrations::Instance().PlayAHAP(8);
    EXPECT_EQ(Haptics::Instance().PatternCount(8), 1);
    EXPECT_EQ(Haptics::Instance().PatternCount(), 1);
    EXPECT_TRUE(Haptics::Instance().initialised());
}

TEST_F(MBVibrationsTest, TheVibrationSettingSilencesEverything) {
    PlayerManager::Instance().SetIsVibbation(false);
    MBVibrations& v = MBVibrations::Instance();
    auto* a = Object("2");
    auto* b = Object("2");
    v.Vibrations();
    v.Vibrations(a, b);
    v.Vibrations(b, a);
    v.PlayAHAP(8);
    EXPECT_EQ(Haptics::Instance().PulseCount(), 0);
    EXPECT_EQ(Haptics::Instance().PatternCount(), 0);

    // Back on, the very next contact pulses: nothing was left half-handled while off.
    PlayerManager::Instance().SetIsVibbation(true);
    v.Vibrations(a, b);
    EXPECT_EQ(Pulses(), 1);
}

// The pulses of real play: collisions of spheres with each other and with the floor, never with
// the walls, and the bomb's removals.
class HapticsInPlayTest : public playtest::PlayTest {
protected:
    HapticsInPlayTest() { play().DestroyCurrentSphere(); }
    int Pulses() const { return Haptics::Instance().PulseCount(HapticType::MediumImpact); }
};

TEST_F(HapticsInPlayTest, WallsNeverPulseTheFloorAndSpheresDo) {
    const float r = 0.42384f / 2;  // a sphere of 2
    Haptics::Instance().ClearRecords();
    Place(2, {-1.6f + r - 0.02f, 1, 0});  // against the left wall, high above the floor
    StepFrames(20);
    EXPECT_EQ(Pulses(), 0);
    ASSERT_TRUE(RunUntil([&] { return Pulses() > 0; }, 240)) << "the floor pulses";
    EXPECT_EQ(Pulses(), 1);

    StepSeconds(1);
    const int before = Pulses();
    Place(4, {-1.6f + r, 0, 0});  // onto the 2: a contact of two spheres
    ASSERT_TRUE(RunUntil([&] { return Pulses() > before; }, 240));
    EXPECT_EQ(Pulses(), before + 1);
}

TEST_F(HapticsInPlayTest, TheVibrationSettingSilencesPlay) {
    PlayerManager::Instance().SetIsVibbation(false);
    Place(2, {0, 0, 0});
    Place(4, {0, 1, 0});
    StepSeconds(2);
    EXPECT_EQ(Haptics::Instance().PulseCount(), 0);
}

// The bomb pulses as it removes spheres, never more often than every 150 ms.
TEST_F(HapticsInPlayTest, TheBombPulsesAsItRemovesSpheres) {
    for (int i = 0; i < 8; ++i)
        Hold(Place(2 << (i % 6), {-1.2f + 0.34f * static_cast<float>(i), 0, 0}));
    StepSeconds(0.5);
    Haptics::Instance().ClearRecords();
    PropManager::Instance().UseBombProp(nullptr);
    StepSeconds(2);
    EXPECT_EQ(play().gameSphereList.size(), 0u);
    const auto pulses = Haptics::Instance().Recent();
    EXPECT_GE(pulses.size(), 2u);
    EXPECT_LT(pulses.size(), 8u);
    for (std::size_t i = 1; i < pulses.size(); ++i)
        EXPECT_GE(pulses[i].time - pulses[i - 1].time, 0.15 - 1e-9);
}

}  // namespace
