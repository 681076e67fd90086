#pragma once

#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/core/MathTypes.h"
#include "engine/core/MathValue.h"
#include "engine/core/Rect.h"

namespace engine {

class Camera;
class Graphic;
class Painter2D;
class Runtime;
class Transform;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

template <>
struct EnumNames<CanvasRenderMode> {
    static constexpr std::pair<CanvasRenderMode, const char*> kNames[] = {
        {CanvasRenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
        {CanvasRenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"}};
};

// How the reference resolution is scaled to the window: blending the width's and the height's
// scale by matchWidthOrHeight, or by the smaller of the two, so that the reference rectangle fits
// the window whole and the canvas grows past it along the other side.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

template <>
struct EnumNames<ScreenMatchMode> {
    static constexpr std::pair<ScreenMatchMode, const char*> kNames[] = {
        {ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
        {ScreenMatchMode::Expand, "Expand"}};
};

// One hit of the interface raycast.
struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Vector2 screenPosition{0};
};

// The root of an interface tree. It scales a reference resolution to the window (matching width,
// height or a blend of both), lays its tree out from the top down, paints it over the 3D scene in
// hierarchy order and answers hit tests in window pixels; none of that needs a window.
//
// The canvas object's world transform is driven by the canvas: with no camera its world space is
// window pixels; with a camera the canvas stands planeDistance in front of it, filling its view,
// so the camera's own projection turns an interface object's world position into the window
// pixel where the canvas draws it.
class Canvas : public ComponentOf<Canvas> {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Vector2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0 follows the width, 1 the height
    float planeDistance = 100;
    int sortingOrder = 0;

    static void Describe(FieldList<Canvas>& f);

    // Lays out every canvas of the current runtime now.
    static void ForceUpdateCanvases();
    // The window-aligned box, in window pixels, around an interface object's rectangle as of
    // the last layout; false when the object is under no canvas. Bots and tests aim with it.
    static bool ScreenRectOf(const GameObject* go, Rect& out);
    // The window-aligned box, in window pixels, around everything drawn under an object in the
    // last frame's layout: the rectangles of its active, enabled, not wholly faded graphics.
    // False when nothing under it was drawn or it is under no canvas.
    static bool DrawnRectOf(const GameObject* go, Rect& out);

    void Layout();
    void Paint(Painter2D& painter);
    // Appends every raycast target under a window point, topmost first.
    void Raycast(const Vector2& screenPoint, std::vector<RaycastResult>& out);

    // Window pixels per canvas unit, as of the last layout.
    float scaleFactor() const { return scaleFactor_; }
    Vector2 screenSize() const { return screenSize_; }
    // The canvas rectangle in its own space (reference units, centred on the origin).
    const Rect& rect() const { return rect_; }

    // From an interface object's world position to the window pixel where the canvas draws it,
    // and back to a world point on the canvas plane.
    Vector2 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector2& screen) const;
    // From an object's own space to window pixels.
    Matrix4 ToScreenMatrix(const Transform* t) const;

    // The camera that renders the canvas (ScreenSpaceCamera): the canvas stands planeDistance in
    // front of it, filling its view, so Camera::WorldToScreenPoint of an interface object's world
    // position is the pixel where it is drawn. Without one the canvas behaves as an overlay.
    void SetWorldCamera(const Camera* camera);
    const Camera* worldCamera() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Walk;
    const Camera* camera_ = nullptr;
    Lifetime::Watch cameraAlive_;
    Matrix4Value screenFromWorld_;
    Matrix4Value worldFromScreen_;
    Vector2 screenSize_{0};
    float scaleFactor_ = 1;
    Rect rect_;
};

// The canvases of one runtime, drawn in FramePhase::Render through the installed Painter2D.
class CanvasSystem {
public:
    explicit CanvasSystem(Runtime& runtime);
    static CanvasSystem& Instance();

    void Add(Canvas* canvas);
    void Remove(Canvas* canvas);
    // Canvases in drawing order (sortingOrder, then enabling order); topmost last.
    const std::vector<Canvas*>& canvases() const { return canvases_; }

    // The window size: the painter's when one is installed, else the runtime's Screen.
    Vector2 ScreenSize() const;
    Painter2D* painter() const;

    void LayoutAll();
    void PaintAll();

private:
    Runtime& runtime_;
    std::vector<Canvas*> canvases_;
};

}  // namespace engine
