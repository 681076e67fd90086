#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Lifetime.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Rect.h"
#include "engine/run/Runtime.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

// Keeps the whole tray in the place the interface leaves for it, at every window shape: the
// interface is the portrait column fitted to the window, and its tray area is where the tray goes.
// When the window changes size (and once at the start) it lays the interface out and aims the
// game camera so that the tray fills that area as far as it fits, centred in it, before anything
// of the frame reads the camera. Only the camera's field of view and lens shift change: where it
// stands, and so the camera shake, are its own.
class TrayFraming {
public:
    explicit TrayFraming(engine::Runtime& runtime);
    TrayFraming(const TrayFraming&) = delete;
    TrayFraming& operator=(const TrayFraming&) = delete;
    ~TrayFraming();
    static TrayFraming& Instance();

    // The camera to aim, the tray's box in the world and the interface object marking its place.
    void Init(engine::Camera* camera, const engine::Bounds& tray, const engine::GameObject* area);

    // Where the tray is drawn now, in window pixels: its box as the camera sees it.
    engine::Rect TrayScreenRect() const;

private:
    void Frame();

    engine::Runtime& runtime_;
    engine::Runtime::HookId hook_ = 0;
    engine::Camera* camera_ = nullptr;
    engine::Lifetime::Watch cameraAlive_;
    const engine::GameObject* area_ = nullptr;
    engine::Lifetime::Watch areaAlive_;
    engine::Bounds tray_;
    engine::Vector2 framedFor_{0};  // the window size the camera was last aimed for
};
