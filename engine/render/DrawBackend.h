#pragma once

#include <cstdint>
#include <span>

#include "engine/core/MathTypes.h"
#include "engine/core/MathValue.h"
#include "engine/core/Rect.h"

namespace engine {

class Mesh;
class Material;
class Texture2D;

// One directional light and the ambient term, as the lit shading uses them.
struct DrawLighting {
    Vector3 direction{0, 0, 1};  // the way the light travels, world space, unit length
    Color color{1, 1, 1, 1};     // colour times intensity
    Color ambient{0.4f, 0.4f, 0.4f, 1};
};

struct MeshDraw {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;  // never nullptr: the placeholder stands in
    Matrix4Value model;
    float depth = 0;  // distance of the bounds' centre along the camera's view direction
};

struct BillboardVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
};

// The particles of one burst: quadCount camera-facing quads, four vertices each (lower-left,
// upper-left, upper-right, lower-right), starting at firstVertex.
struct ParticleDraw {
    const Texture2D* texture = nullptr;  // never nullptr
    bool additive = false;
    std::uint32_t firstVertex = 0;
    std::uint32_t quadCount = 0;
};

// An entry of the blended list: a transparent mesh or a burst of particles, by index.
struct BlendedDraw {
    bool particles = false;
    std::uint32_t index = 0;
    float depth = 0;
};

// Everything one camera draws this frame, in order: clear, the opaque list (front to back), the
// in-front list over it whatever the depth, then the blended list (back to front).
struct CameraPass {
    Rect viewport;  // window pixels
    bool clearColor = true;
    bool clearDepth = true;
    Color background{0, 0, 0, 1};
    Matrix4Value view;
    Matrix4Value projection;
    Vector3 cameraPosition{0};
    DrawLighting lighting;
    std::span<const MeshDraw> opaque;
    std::span<const MeshDraw> inFront;
    std::span<const MeshDraw> transparentMeshes;
    std::span<const ParticleDraw> particles;
    std::span<const BlendedDraw> blended;
    std::span<const BillboardVertex> billboardVertices;
};

// What actually draws, installed by the window platform as a per-runtime single instance
// (runtime.Set<DrawBackend>). A headless run has none: scenes still update, nothing is drawn.
class DrawBackend {
public:
    virtual ~DrawBackend() = default;
    virtual void DrawCamera(const CameraPass& pass) = 0;
};

}  // namespace engine
