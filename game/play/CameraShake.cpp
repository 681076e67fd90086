/*
 * Shakes the game camera by placing it, on each physics step, at a random offset from the position
 * saved at the start, and puts it back once the time is used up. Init has to run first, since it
 * loads the settings and also connects the step that drives Shake; StartShake only saves the
 * position and arms the countdown.
 */
#include "game/play/CameraShake.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/run/Driver.h"
#include "engine/run/Runtime.h"
#include "engine/run/Single.h"
#include "game/tables/ConfigManager.h"

namespace {

engine::Transform* GameCameraTransform() {
    engine::Driver* driver = engine::Driver::Find();
    engine::Camera* camera = driver ? driver->GameView() : nullptr;
    return camera ? camera->transform() : nullptr;
}

}  // namespace

CameraShake::CameraShake(engine::Runtime& runtime) : runtime_(runtime) {}

CameraShake& CameraShake::Instance() {
    return engine::Single<CameraShake>::Get();
}

void CameraShake::Init() {
    const auto& config = Manager::ConfigManager::Instance().GetGameConfig();
    shakeTime = config.shakeTime;
    shakeRange = config.shakeRange;
    shakeDir = config.shakeDir;
    if (engine::Driver* driver = engine::Driver::Find())
        fixedUpdate_ = driver->PhysicsStep().Connect([this] { Shake(); });
}

void CameraShake::StartShake() {
    engine::Transform* camera = GameCameraTransform();
    if (isShake || !camera)
        return;
    // Offsets are added to this saved position and not to the current one, so they never
    // accumulate.
    InitPos = camera->position();
    isShake = true;
    currentTime = shakeTime;
    totalTime = shakeTime;
}

void CameraShake::Shake() {
    if (!isShake)
        return;
    engine::Transform* camera = GameCameraTransform();
    if (camera && currentTime > 0 && totalTime > 0) {
        engine::Vector3 offset{0};
        for (int axis = 0; axis < 3; ++axis) {
            // The absolute value keeps the bounds in order for a negative direction: -0.5 with a
            // range of 0.2 draws from -0.1 to 0.1.
            const float reach = std::abs(shakeDir[axis] * shakeRange);
            offset[axis] = runtime_.random().Range(-reach, reach);
        }
        camera->SetPosition(InitPos + offset);
        currentTime -= runtime_.time().fixedDeltaTime;
        return;
    }
    if (camera)
        camera->SetPosition(InitPos);
    isShake = false;
    currentTime = 0;
    totalTime = 0;
}
