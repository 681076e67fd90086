#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Subscription.h"
#include "engine/run/Driver.h"

namespace engine {
class Camera;
}

// The one driver object of the game and its composition root. It makes every manager in a
// fixed order, wires the subscriptions that cross subsystems (so the subsystems themselves
// depend on each other one way only), begins the first game on the first frame, and is the
// single door through which the engine's frame, physics-step, pause and quit notifications
// reach the game: whatever needs a per-frame or per-step call subscribes here only while it
// needs it. It also hosts the routines other managers run.
class GameManager : public engine::ComponentOf<GameManager>, public engine::Driver {
public:
    // The start-up hook: makes the "GameManager" object unless the scene already has one.
    static void Init();
    // The instance of the current runtime; fails loudly before the start-up hook ran.
    static GameManager* Instance();

    // Full-screen ads only reach players above level 3.
    void ShowInterstitial();

    static constexpr std::size_t kUpdateSubscribers = 256;
    engine::Event<> OnUpdate;
    engine::Event<> OnFixeUpdate;
    engine::Event<bool> OnApplicationPauseEvemt;
    engine::Event<> OnApplicationQuitEvent;

    engine::Camera* GameCamera = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    engine::Event<>& FrameUpdate() override { return OnUpdate; }
    engine::Event<>& PhysicsStep() override { return OnFixeUpdate; }
    engine::Event<bool>& ApplicationPause() override { return OnApplicationPauseEvemt; }
    engine::Event<>& ApplicationQuit() override { return OnApplicationQuitEvent; }
    engine::Component& RoutineHost() override { return *this; }
    engine::Camera* GameView() override { return GameCamera; }

private:
    void Wire();

    std::vector<engine::Subscription> subscriptions_;
};
