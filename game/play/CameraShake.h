#pragma once

#include "engine/core/MathTypes.h"
#include "engine/core/Subscription.h"

namespace engine {
class Runtime;
}

// Jitters the game camera around where it stood for the configured time, one draw per physics
// step, then puts it back exactly there. The top sphere starts it.
class CameraShake {
public:
    explicit CameraShake(engine::Runtime& runtime);
    static CameraShake& Instance();

    // Takes the shake's feel from the configuration and joins the driver's physics steps.
    void Init();
    // Ignored while a shake runs: a second start neither restarts nor extends it.
    void StartShake();
    bool shaking() const { return isShake; }

private:
    void Shake();

    engine::Runtime& runtime_;
    engine::Vector3 InitPos{0};
    float shakeRange = 0;
    float shakeTime = 0;
    engine::Vector3 shakeDir{0};
    float currentTime = 0;
    float totalTime = 0;
    bool isShake = false;
    engine::Subscription fixedUpdate_;
};
