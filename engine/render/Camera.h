#pragma once

#include <utility>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ray.h"
#include "engine/core/Rect.h"

namespace engine {

enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };

template <>
struct EnumNames<CameraClearFlags> {
    static constexpr std::pair<CameraClearFlags, const char*> kNames[] = {
        {CameraClearFlags::SolidColor, "SolidColor"},
        {CameraClearFlags::DepthOnly, "DepthOnly"},
        {CameraClearFlags::Nothing, "Nothing"}};
};

// Looks along its transform's forward (+z) axis; the scene frame is left-handed, so the game
// camera stands at negative z looking towards +z. Cameras draw in ascending depth, each over
// the previous one's picture.
//
// Screen points are window pixels with the origin at the lower left and z the distance in front
// of the camera (along its view direction); viewport points are the same with x and y running
// 0..1 over the camera's rectangle.
class Camera : public ComponentOf<Camera> {
public:
    bool orthographic = false;
    float fieldOfView = 60;      // vertical, degrees
    float orthographicSize = 5;  // half the view height, world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    float depth = 0;
    int cullingMask = -1;   // layers drawn, one bit per layer
    Rect rect{0, 0, 1, 1};  // normalised part of the window
    // Moves the picture across the view without turning the camera, in half view sizes (1 moves
    // the view's centre to its right or top edge): an off-centre lens.
    Vector2 lensShift{0, 0};

    static void Describe(FieldList<Camera>& f);

    // The enabled camera on an active object tagged "MainCamera", or nullptr.
    static Camera* main();
    // Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Matrix4 worldToCameraMatrix() const;
    Matrix4 cameraToWorldMatrix() const;
    Matrix4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    // From the near plane through the screen point, away from the camera.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    // The window-aligned box, in window pixels, around a world box as the camera draws it.
    Rect ScreenBoundsOf(const Bounds& box) const;
    // Sets the field of view (or orthographic size) and the lens shift so that the box, seen
    // from where the camera stands, fills the window rectangle as far as it can without leaving
    // it, centred in it. The box must lie wholly in front of the camera.
    void Frame(const Bounds& box, const Rect& screenRect);

    bool DrawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && (cullingMask & (1 << layer)) != 0;
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    // Half the view's height and width at distance 1 (perspective) or in world units (ortho).
    Vector2 HalfExtentPerDistance() const;
};

}  // namespace engine
