#include "game/play/MBVibrations.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/player/PlayerManager.h"
#include "game/tables/ConfigManager.h"
#include "game/tables/ModelManager.h"
#include "services/haptics/Haptics.h"
#include "tests/support/EngineTest.h"

namespace {

using services::Haptics;
using services::HapticType;

class MBVibrationsTest : public testsupport::EngineTest {
protected:
    MBVibrationsTest() {
        runtime().time().SetWallClock([this] { return now_; });
        Tables::ModelManager::Instance().InitSystemData();
        Manager::ConfigManager::Instance().Init();
        PlayerManager::Instance().Init();
        MBVibrations::Instance().Init();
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

}  // namespace
