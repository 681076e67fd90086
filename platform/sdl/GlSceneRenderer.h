#pragma once

#include "platform/sdl/GlApi.h"

#include <unordered_map>

#include "engine/render/DrawBackend.h"
#include "platform/sdl/GlQuadBatch.h"
#include "platform/sdl/GlShader.h"

namespace engine {
class Mesh;
}

namespace platform {

class GlTextureCache;

// Draws the camera passes of the 3D scene with OpenGL 3.3: lit or unlit meshes, blended meshes
// and camera-facing particle quads. Lighting is one directional light with a soft, wrapped
// falloff, a gentle highlight and ambient fill, so balls look round and friendly rather than
// harshly lit.
class GlSceneRenderer final : public engine::DrawBackend {
public:
    explicit GlSceneRenderer(GlTextureCache& textures);
    GlSceneRenderer(const GlSceneRenderer&) = delete;
    GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;
    ~GlSceneRenderer() override;

    // False when the shaders did not build (error says why); nothing is drawn then.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    void DrawCamera(const engine::CameraPass& pass) override;

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    const GpuMesh& MeshFor(const engine::Mesh& mesh);
    void DrawMesh(const engine::MeshDraw& d);
    void DrawParticles(const engine::ParticleDraw& d, const engine::Matrix4& viewProjection);

    GlTextureCache& textures_;
    // A mesh program with its uniforms: per pixel for curved surfaces, at the corners for flat
    // ones.
    struct MeshProgram {
        GlShader shader;
        GLint model = -1, viewProjection = -1, normalMatrix = -1, color = -1, texture = -1,
              lit = -1, lightDir = -1, lightColor = -1, ambient = -1, cameraPos = -1;
        bool Build(const char* name, const char* vertexBody, const char* fragmentBody,
                   std::string& error);
        // Binds it and sets what is the same for every mesh of the pass.
        void SetPass(const engine::CameraPass& pass, const engine::Matrix4& viewProjection) const;
    };
    MeshProgram pixelLit_;
    MeshProgram cornerLit_;
    const MeshProgram* bound_ = nullptr;
    GlShader spriteShader_;
    bool ok_ = false;
    std::string error_;
    std::unordered_map<const engine::Mesh*, GpuMesh> meshes_;
    GlQuadBatch particles_;

    struct {
        GLint matrix, texture;
    } su_{};
};

}  // namespace platform
