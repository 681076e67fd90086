#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/assets/EnumNames.h"
#include "engine/core/Bounds.h"
#include "engine/core/MathTypes.h"

namespace engine {

enum class BuiltinMesh { None, Sphere, Quad, Cube, Cylinder, Cone };

template <>
struct EnumNames<BuiltinMesh> {
    static constexpr std::pair<BuiltinMesh, const char*> kNames[] = {
        {BuiltinMesh::None, "None"},         {BuiltinMesh::Sphere, "Sphere"},
        {BuiltinMesh::Quad, "Quad"},         {BuiltinMesh::Cube, "Cube"},
        {BuiltinMesh::Cylinder, "Cylinder"}, {BuiltinMesh::Cone, "Cone"}};
};

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

// Triangles with normals and texture coordinates, in the object's own space. Triangles wind
// counter-clockwise as seen from outside, in the scene's left-handed frame (so a camera at -z
// looking at a quad sees its corners go round counter-clockwise on screen).
class Mesh {
public:
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    Bounds bounds;
    // The shape is the ball inscribed in its bounds, so its world box stays tight however it
    // turns (a rolling sphere keeps its size).
    bool round = false;
    // Every face is a plane with one normal (a quad, a cube): light from a distant source is the
    // same all over a face, so a renderer may light it at the corners instead of per pixel.
    bool flat = false;

    // The built-in shapes, made once and shared (never modified):
    //   Sphere    diameter 1 at the origin, textured equirectangularly: u once round the
    //             equator with u = 0.5 on the meridian facing the camera (-z) and growing
    //             towards +x, v from the south pole (0) to the north pole (1); so the middle of
    //             a sphere texture faces the camera, upright and not mirrored.
    //   Quad      1 x 1 in the xy plane, facing -z (towards the camera), uv (0,0) lower-left.
    //   Cube      1 x 1 x 1, each face showing the whole texture upright.
    //   Cylinder  diameter 1, height 2 along y.
    //   Cone      base diameter 1 at y = -0.5, apex at y = 0.5.
    // None (or anything unknown) yields nullptr.
    static const Mesh* Builtin(BuiltinMesh kind);
    // The sphere with as few triangles as keep its outline smooth at a radius on screen, in
    // pixels (the finest is the one Builtin gives).
    static const Mesh* SphereForScreenRadius(float pixels);

    // Recomputes bounds from the vertices.
    void RecalculateBounds();
    // The world-space box around the mesh drawn with a model matrix.
    Bounds WorldBounds(const Matrix4& model) const;
};

}  // namespace engine
