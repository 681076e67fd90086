#pragma once

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws one of the built-in meshes with a material. Prefab fields:
//   "mesh": "Sphere" | "Quad" | "Cube" | "Cylinder" | "Cone"
//   "material": "<material resource path>"   (shared by every renderer naming it)
class MeshRenderer : public ComponentOf<MeshRenderer, Renderer> {
public:
    BuiltinMesh meshKind = BuiltinMesh::None;

    static void Describe(FieldList<MeshRenderer>& f);

    const Mesh* mesh() const { return Mesh::Builtin(meshKind); }
    Bounds bounds() const override;
};

}  // namespace engine
