#pragma once

#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Random.h"
#include "engine/core/Unique.h"
#include "engine/render/DrawBackend.h"

namespace engine {

class Camera;
class Light;
class Material;
class ParticleBurst;
class Renderer;
class Runtime;
class Texture2D;

// Keeps the scene's cameras, renderers, lights and particle bursts, moves particles on every
// frame and, when a draw backend is installed, hands each camera's draw lists to it in the
// render phase: opaque front to back, then transparent meshes and particles back to front. The
// interface canvas paints after this, so it lies over the 3D scene. Draw lists live in reused
// buffers, so a steady scene allocates nothing per frame.
class RenderSystem {
public:
    explicit RenderSystem(Runtime& runtime);
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;
    ~RenderSystem();

    static RenderSystem& Instance();
    // The current runtime's instance if it has one; never creates it.
    static RenderSystem* Find();

    // Used when the scene has no enabled light.
    Vector3 defaultLightDirection;  // from the constructor, which has glm's normalize
    Color defaultLightColor{0.75f, 0.75f, 0.72f, 1};
    Color ambientLight{0.5f, 0.5f, 0.55f, 1};

    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Renderer*>& renderers() const { return renderers_; }

    // What a missing texture or material draws with: loud magenta, so the gap is seen.
    const Texture2D& missingTexture();
    const Material& missingMaterial();
    // A soft round dot, the particles' default.
    const Texture2D& particleTexture();
    // Visual randomness (particle spray), kept apart from the game's generator so effects never
    // change what a seeded game draws.
    Random& random() { return random_; }

    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(Renderer* r);
    void Remove(Renderer* r);
    void Add(Light* l);
    void Remove(Light* l);
    void Add(ParticleBurst* p);
    void Remove(ParticleBurst* p);

    // The render-phase step: particles, then drawing if a backend is installed.
    void RenderFrame();
    void DrawCameras(DrawBackend& backend);

    // Cameras drawn in the last frame (a headless run draws none).
    int camerasDrawnLastFrame() const { return camerasDrawn_; }

private:
    void BuildPass(const Camera& camera, CameraPass& pass);

    Runtime& runtime_;
    Random random_{0xb0b5};
    std::vector<Camera*> cameras_;
    std::vector<Camera*> sortedCameras_;
    std::vector<Renderer*> renderers_;
    std::vector<Light*> lights_;
    std::vector<ParticleBurst*> bursts_;
    std::vector<MeshDraw> opaque_;
    std::vector<MeshDraw> inFront_;
    std::vector<MeshDraw> transparent_;
    std::vector<ParticleDraw> particleDraws_;
    std::vector<BlendedDraw> blended_;
    std::vector<BillboardVertex> billboards_;
    Unique<Texture2D> missingTexture_;
    Unique<Material> missingMaterial_;
    Unique<Texture2D> particleTexture_;
    int camerasDrawn_ = 0;
};

}  // namespace engine
