#include "game/play/CameraShake.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/render/Camera.h"
#include "game/tables/ConfigManager.h"
#include "tests/game/play/PlayTest.h"

namespace playtest {
namespace {

using engine::Vector3;

class CameraShakeTest : public PlayTest {
protected:
    // The game's camera, as the main scene brings it.
    CameraShakeTest() {
        engine::Instantiate(
            engine::Resources::Instance().Load<engine::GameObject>("SceneGo/MainScene"));
        GameManager::Instance()->GameCamera = engine::Camera::main();
    }
    engine::Transform* camera() { return GameManager::Instance()->GameCamera->transform(); }
    const Config::ConfigData::GameConfig& config() {
        return Manager::ConfigManager::Instance().GetGameConfig();
    }
};

TEST_F(CameraShakeTest, JittersWithinTheConfiguredReachThenStandsExactlyWhereItWas) {
    const Vector3 start = camera()->position();
    CameraShake::Instance().StartShake();
    bool moved = false;
    for (int frame = 0; frame < 54; ++frame) {  // 0.9 s of the 1 s configured
        StepFrames(1);
        const Vector3 offset = camera()->position() - start;
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_LE(std::abs(offset[axis]),
                      std::abs(config().shakeDir[axis] * config().shakeRange) + 1e-6f);
        moved = moved || offset != Vector3(0);
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(CameraShake::Instance().shaking());
    StepSeconds(0.2);
    EXPECT_FALSE(CameraShake::Instance().shaking());
    EXPECT_EQ(camera()->position(), start);
}

TEST_F(CameraShakeTest, ASecondStartNeitherRestartsNorExtendsIt) {
    const Vector3 start = camera()->position();
    CameraShake& shake = CameraShake::Instance();
    shake.StartShake();
    StepSeconds(0.5);
    shake.StartShake();  // from a shaken position: must not become the place to go back to
    int steps = 0;
    while (shake.shaking() && steps < 200) {
        StepFrames(1);
        ++steps;
    }
    EXPECT_LE(steps, 33);  // what was left of the first second, and a step to stand still
    EXPECT_EQ(camera()->position(), start);
}

}  // namespace
}  // namespace playtest
