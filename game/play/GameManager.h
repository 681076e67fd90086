#pragma once

#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Camera;
}

// The one driver object of the game. It starts every manager in a fixed order, begins the first
// game on the first frame, and is the single door through which the engine's frame, physics-step,
// pause and quit notifications reach the game: whatever needs a per-frame or per-step call
// subscribes here only while it needs it. It also hosts the routines other managers run.
class GameManager : public engine::ComponentOf<GameManager> {
public:
    // The start-up hook: makes the "GameManager" object unless the scene already has one.
    static void Init();
    // The instance of the current runtime; null before the start-up hook ran.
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
};
