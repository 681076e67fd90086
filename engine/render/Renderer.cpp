/*
 * Tracks which material a renderer draws with, shared or its own copy, and keeps it registered
 * with RenderSystem while enabled.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Renderer::Renderer(const Renderer& other) : Component(other), material_(other.material_) {
    // Cloning own_ keeps the copy from pointing at a material the other renderer will free.
    if (other.own_) {
        own_ = MakeUnique<Material>(*other.own_);
        material_ = own_.get();
    }
}

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::SetSharedMaterial(Material* material) {
    material_ = material;
    // Passing the renderer's own instance back keeps it; anything else frees it.
    if (own_ && material != own_.get())
        own_.reset();
}

Material* Renderer::material() {
    if (!own_) {
        own_ = material_ ? MakeUnique<Material>(*material_) : MakeUnique<Material>();
        own_->name += " (Instance)";
        material_ = own_.get();
    }
    return own_.get();
}

void Renderer::OnEnable() {
    RenderSystem::Instance().Add(this);
}

void Renderer::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Find())
        rs->Remove(this);
}

}  // namespace engine
