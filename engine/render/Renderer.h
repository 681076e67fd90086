#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Unique.h"

namespace engine {

class Material;

// Something drawn in the 3D scene with a material. Draws while enabled on an active object.
class Renderer : public Component {
public:
    Renderer();
    Renderer(const Renderer& other);
    ~Renderer() override;

    // The material drawn with: the shared one named by the prefab, or this renderer's own copy
    // once material() made one. nullptr draws the magenta placeholder.
    Material* sharedMaterial() const { return material_; }
    // Uses a shared material (drops this renderer's own copy, if it had one).
    void SetSharedMaterial(Material* material);
    // This renderer's own copy of its material, made on first call: changing it changes this
    // renderer only.
    Material* material();
    bool hasOwnMaterial() const { return own_ != nullptr; }

    // The axis-aligned box around what is drawn, in world space. Works on prefabs that were
    // loaded but not instantiated too, since it only needs the transform.
    virtual Bounds bounds() const = 0;

    // Opaque and drawn over the rest of the opaque scene, whatever lies nearer: for something
    // that must stay in sight although it sits inside other objects.
    bool drawInFront = false;

    void OnEnable() override;
    void OnDisable() override;

private:
    Material* material_ = nullptr;
    Unique<Material> own_;
};

}  // namespace engine
