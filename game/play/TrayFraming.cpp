#include "game/play/TrayFraming.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/run/Single.h"
#include "engine/ui/Canvas.h"

namespace {

// After the input is pumped, so a resize seen this frame is framed this frame, and before any
// component's Update converts a touch through the camera.
constexpr int kHookOrder = 100;

}  // namespace

TrayFraming::TrayFraming(engine::Runtime& runtime) : runtime_(runtime) {}

TrayFraming::~TrayFraming() {
    if (hook_)
        runtime_.RemoveHook(hook_);
}

TrayFraming& TrayFraming::Instance() {
    return engine::Single<TrayFraming>::Get();
}

void TrayFraming::Init(engine::Camera* camera, const engine::Bounds& tray,
                       const engine::GameObject* area) {
    camera_ = camera;
    cameraAlive_ = camera ? camera->lifetime().watch() : engine::Lifetime::Watch{};
    area_ = area;
    areaAlive_ = area ? area->lifetime().watch() : engine::Lifetime::Watch{};
    tray_ = tray;
    if (!camera || !area) {
        engine::Log::Warning(
            "TrayFraming: no game camera or no tray area in the interface; the "
            "camera stays as the scene set it");
        return;
    }
    framedFor_ = engine::Vector2(0);
    Frame();
    if (!hook_)
        hook_ = runtime_.AddHook(
            engine::FramePhase::Input, [this] { Frame(); }, kHookOrder);
}

void TrayFraming::Frame() {
    if (!cameraAlive_.alive() || !areaAlive_.alive())
        return;
    const engine::Vector2 screen = engine::Screen::Instance().size();
    if (screen == framedFor_)
        return;
    // The interface is laid out at drawing time; the area is needed at the new size now.
    engine::Canvas::ForceUpdateCanvases();
    engine::Rect area;
    if (!engine::Canvas::ScreenRectOf(area_, area))
        return;
    camera_->Frame(tray_, area);
    framedFor_ = screen;
}

engine::Rect TrayFraming::TrayScreenRect() const {
    if (!cameraAlive_.alive())
        return {};
    return camera_->ScreenBoundsOf(tray_);
}
