/*
 * Converts points between world, viewport and window space, builds the matrices for drawing, and
 * keeps the camera listed in RenderSystem while it is enabled. Screen conversions go through
 * viewport space, where the lens shift and the view size are applied or taken off. The projection
 * matrix applies the same two quantities in its own way, so a change to either must be made in
 * both places or points stop matching the picture. Frame works backwards, from a wanted window
 * rectangle to the size and shift.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace engine {

void Camera::Describe(FieldList<Camera>& f) {
    f("orthographic", &Camera::orthographic)("fieldOfView", &Camera::fieldOfView);
    f("orthographicSize", &Camera::orthographicSize)("nearClipPlane", &Camera::nearClipPlane);
    f("farClipPlane", &Camera::farClipPlane)("clearFlags", &Camera::clearFlags);
    f("backgroundColor", &Camera::backgroundColor)("depth", &Camera::depth);
    f("cullingMask", &Camera::cullingMask)("lensShift", &Camera::lensShift);
    // Read as x, y, width, height. A width or height of zero or less is refused and the old
    // rectangle stays.
    f.Custom("rect", [](Camera& c, const FieldValue& j, const FieldContext&) {
        Vector4 r;
        if (!field::Read(j, r) || r.z <= 0 || r.w <= 0)
            return false;
        c.rect = Rect{r.x, r.y, r.z, r.w};
        return true;
    });
}
ENGINE_REGISTER_COMPONENT(Camera)

Camera* Camera::main() {
    RenderSystem* rs = RenderSystem::Find();
    if (!rs)
        return nullptr;
    // With several tagged cameras, the first in the list wins.
    for (Camera* c : rs->cameras())
        if (c->gameObject()->CompareTag("MainCamera"))
            return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    return RenderSystem::Instance().cameras();
}

void Camera::OnEnable() {
    RenderSystem::Instance().Add(this);
}

void Camera::OnDisable() {
    // Uses Find, so disabling a camera when there is no render system does nothing.
    if (RenderSystem* rs = RenderSystem::Find())
        rs->Remove(this);
}

Rect Camera::pixelRect() const {
    // For example, a rect of {0.5, 0, 0.5, 1} in an 800 by 600 window gives x 400, y 0, width 400,
    // height 600.
    const Vector2 screen = Screen::Instance().size();
    return Rect{rect.x * screen.x, rect.y * screen.y, rect.width * screen.x,
                rect.height * screen.y};
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    // A view without height counts as square, which avoids a division by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4 Camera::cameraToWorldMatrix() const {
    const Transform* t = transform();
    // Scale is left out, so a scaled transform does not stretch the view and view depth stays in
    // world units.
    return glm::translate(Matrix4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
}

Matrix4 Camera::worldToCameraMatrix() const {
    return glm::inverse(cameraToWorldMatrix());
}

Matrix4 Camera::projectionMatrix() const {
    // Keeps the depth range from collapsing, which would divide by zero in the matrix: near 0.3
    // with far 0 gives far 0.301.
    const float nearZ = std::max(nearClipPlane, 1e-4f);
    const float farZ = std::max(farClipPlane, nearZ + 1e-3f);
    Matrix4 m;
    if (orthographic) {
        const float h = orthographicSize, w = h * aspect();
        m = glm::orthoLH_NO(-w, w, -h, h, nearZ, farZ);
        // Clip w is 1 here, so the translation column shifts the picture directly: a shift of 1
        // puts the view's centre on its right edge.
        m[3][0] += lensShift.x;
        m[3][1] += lensShift.y;
        return m;
    }
    m = glm::perspectiveLH_NO(glm::radians(Clamp(fieldOfView, 1e-3f, 179.0f)), aspect(), nearZ,
                              farZ);
    // The clip w is the view depth, so the shift is added after the divide.
    m[2][0] += lensShift.x;
    m[2][1] += lensShift.y;
    return m;
}

namespace {

// Corner i (0 to 7) of a box: bit 0 picks the x side, bit 1 the y side, bit 2 the z side.
Vector3 Corner(const Bounds& box, int i) {
    const Vector3 lo = box.min(), hi = box.max();
    return {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
}

}  // namespace

Rect Camera::ScreenBoundsOf(const Bounds& box) const {
    // Starts inside out so that the first corner replaces both limits. The result is not clipped
    // to the camera's rectangle, and it bounds the box only when all corners are in front of the
    // camera.
    Vector2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (int i = 0; i < 8; ++i) {
        const Vector3 s = WorldToScreenPoint(Corner(box, i));
        lo = glm::min(lo, Vector2(s.x, s.y));
        hi = glm::max(hi, Vector2(s.x, s.y));
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void Camera::Frame(const Bounds& box, const Rect& screenRect) {
    // The box's extent in the view, per unit of half view height: for a perspective camera
    // each corner divided by its depth, for an orthographic one the corners as they are.
    const Matrix4 view = worldToCameraMatrix();
    Vector2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (int i = 0; i < 8; ++i) {
        const Vector3 v = Vector3(view * Vector4(Corner(box, i), 1));
        const Vector2 p =
            orthographic ? Vector2(v.x, v.y) : Vector2(v.x, v.y) / std::max(v.z, 1e-4f);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const Rect px = pixelRect();
    // A box seen as a point or a line still has a small span to divide by.
    const Vector2 span = glm::max(hi - lo, Vector2(1e-6f));
    if (px.width <= 0 || px.height <= 0 || screenRect.width <= 0 || screenRect.height <= 0)
        return;
    // Window pixels per unit of the extent above, and from it half the view's height.
    const float perUnit = std::min(screenRect.width / span.x, screenRect.height / span.y);
    // In a view 600 pixels high, a span of 1 by 1 fitted into 400 by 300 pixels gives perUnit 300
    // and half 1, which in perspective is a 90 degree field of view.
    const float half = px.height * 0.5f / perUnit;
    if (orthographic)
        orthographicSize = half;
    else
        fieldOfView = glm::degrees(2 * std::atan(half));
    const Vector2 centre = (lo + hi) * 0.5f;
    const Vector2 target((screenRect.center().x - px.x) / px.width * 2 - 1,
                         (screenRect.center().y - px.y) / px.height * 2 - 1);
    // The target is the rectangle's centre in -1..1 across the view; the term subtracted is where
    // the box's centre would land unshifted. The shift is set afresh, not added to, so repeating
    // the call gives the same framing.
    lensShift = target - centre / Vector2(half * aspect(), half);
}

Vector2 Camera::HalfExtentPerDistance() const {
    // Clamped exactly as in projectionMatrix. At 90 degrees and aspect 2 the result is (2, 1).
    const float h = orthographic ? orthographicSize
                                 : std::tan(glm::radians(Clamp(fieldOfView, 1e-3f, 179.0f)) * 0.5f);
    return {h * aspect(), h};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 v = Vector3(worldToCameraMatrix() * Vector4(world, 1));
    const Vector2 half = HalfExtentPerDistance();
    Vector2 ndc;
    if (orthographic) {
        ndc = Vector2(v.x, v.y) / half + lensShift;
    } else {
        // A point in the camera's own plane has no projection; keep it finite and on its side.
        const float z = std::abs(v.z) < 1e-6f ? std::copysign(1e-6f, v.z) : v.z;
        ndc = Vector2(v.x, v.y) / (half * z) + lensShift;
    }
    // The z is the signed view depth, negative behind the camera, where perspective x and y come
    // out mirrored.
    return {(ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    // Undoes WorldToViewportPoint in reverse order: the shift comes off before scaling by size and
    // depth. At 90 degrees, aspect 1 and no shift, (1, 0.5, 10) becomes (10, 0, 10) in view space.
    const Vector2 ndc = Vector2(viewport.x * 2 - 1, viewport.y * 2 - 1) - lensShift;
    const Vector2 half = HalfExtentPerDistance();
    const Vector2 xy = orthographic ? ndc * half : ndc * half * viewport.z;
    return Vector3(cameraToWorldMatrix() * Vector4(xy, viewport.z, 1));
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    const Rect r = pixelRect();
    // An empty view yields 0 instead of dividing by zero.
    return {r.width > 0 ? (screen.x - r.x) / r.width : 0,
            r.height > 0 ? (screen.y - r.y) / r.height : 0, screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    // Orthographic rays are parallel, while perspective rays spread from the camera's position, so
    // their direction is taken through this near-plane point.
    const Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic)
        return Ray(onNear, transform()->forward());
    return Ray(onNear, onNear - transform()->position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine
