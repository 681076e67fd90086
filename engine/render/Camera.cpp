#include "engine/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace engine {

void Camera::Describe(FieldList<Camera>& f) {
    f("orthographic", &Camera::orthographic)("fieldOfView", &Camera::fieldOfView);
    f("orthographicSize", &Camera::orthographicSize)("nearClipPlane", &Camera::nearClipPlane);
    f("farClipPlane", &Camera::farClipPlane)("clearFlags", &Camera::clearFlags);
    f("backgroundColor", &Camera::backgroundColor)("depth", &Camera::depth);
    f("cullingMask", &Camera::cullingMask);
    f.Custom("rect", [](Camera& c, const nlohmann::json& j, const FieldContext&) {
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
    if (RenderSystem* rs = RenderSystem::Find())
        rs->Remove(this);
}

Rect Camera::pixelRect() const {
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
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4 Camera::cameraToWorldMatrix() const {
    const Transform* t = transform();
    return glm::translate(Matrix4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
}

Matrix4 Camera::worldToCameraMatrix() const {
    return glm::inverse(cameraToWorldMatrix());
}

Matrix4 Camera::projectionMatrix() const {
    const float nearZ = std::max(nearClipPlane, 1e-4f);
    const float farZ = std::max(farClipPlane, nearZ + 1e-3f);
    if (orthographic) {
        const float h = orthographicSize, w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearZ, farZ);
    }
    return glm::perspectiveLH_NO(glm::radians(Clamp(fieldOfView, 1e-3f, 179.0f)), aspect(), nearZ,
                                 farZ);
}

Vector2 Camera::HalfExtentPerDistance() const {
    const float h = orthographic ? orthographicSize
                                 : std::tan(glm::radians(Clamp(fieldOfView, 1e-3f, 179.0f)) * 0.5f);
    return {h * aspect(), h};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 v = Vector3(worldToCameraMatrix() * Vector4(world, 1));
    const Vector2 half = HalfExtentPerDistance();
    Vector2 ndc;
    if (orthographic) {
        ndc = Vector2(v.x, v.y) / half;
    } else {
        // A point in the camera's own plane has no projection; keep it finite and on its side.
        const float z = std::abs(v.z) < 1e-6f ? std::copysign(1e-6f, v.z) : v.z;
        ndc = Vector2(v.x, v.y) / (half * z);
    }
    return {(ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Vector2 ndc(viewport.x * 2 - 1, viewport.y * 2 - 1);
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
    const Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic)
        return Ray(onNear, transform()->forward());
    return Ray(onNear, onNear - transform()->position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine
