/*
 * Keeps a light registered with the render system while it is enabled; disabling tolerates a
 * render system that no longer exists.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderSystem.h"

namespace engine {

void Light::Describe(FieldList<Light>& f) {
    f("color", &Light::color)("intensity", &Light::intensity);
}
ENGINE_REGISTER_COMPONENT(Light)

void Light::OnEnable() {
    RenderSystem::Instance().Add(this);
}

void Light::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Find())
        rs->Remove(this);
}

}  // namespace engine
