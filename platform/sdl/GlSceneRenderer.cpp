/*
 * Draws one camera pass at a time with OpenGL: DrawCamera confines itself to the pass's rectangle,
 * clears it, then draws opaque meshes, the ones that go in front, and last the blended meshes and
 * particles in the order given. DrawMesh picks one of two lighting programs and gets GPU buffers
 * from MeshFor, which fills them at a mesh's first draw. The pass-wide uniforms must be set in
 * both programs before any mesh is drawn. bound_ remembers which mesh program is in use, so code
 * that binds another program has to reset it.
 */
#include "platform/sdl/GlSceneRenderer.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "platform/sdl/GlTextureCache.h"

namespace platform {

namespace {

// Wrapped diffuse keeps light on the shadow side, so shading reads soft and round; a small
// broad highlight adds a friendly sheen without washing out the painted numbers. Shared by the
// two mesh programs: rgb = albedo * light + shine.
const char* kLighting = R"(
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
void Light(vec3 normal, vec3 worldPos, out vec3 light, out vec3 shine) {
    vec3 n = normalize(normal);
    vec3 toLight = -uLightDir;
    vec3 toEye = normalize(uCameraPos - worldPos);
    float diffuse = clamp((dot(n, toLight) + 0.4) / 1.4, 0.0, 1.0);
    vec3 h = normalize(toLight + toEye);
    float highlight = pow(max(dot(n, h), 0.0), 40.0) * 0.25;
    light = uAmbient + uLightColor * diffuse;
    shine = uLightColor * highlight;
}
)";

// What every mesh program reads: its vertex layout and transforms, and its texture and tint.
const char* kMeshVertexInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
)";
const char* kMeshFragmentInputs = R"(
uniform sampler2D uTexture;
uniform vec4 uColor;
)";

// Curved surfaces are lit per pixel, where the highlight shows.
const char* kPixelLitVertex = R"(
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = vec2(aUv.x, 1.0 - aUv.y);
    gl_Position = uViewProjection * world;
}
)";

const char* kPixelLitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
uniform float uLit;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 albedo = texture(uTexture, vUv) * uColor;
    vec3 rgb = albedo.rgb;
    if (uLit > 0.5) {
        vec3 light, shine;
        Light(vNormal, vWorldPos, light, shine);
        rgb = albedo.rgb * light + shine;
    }
    fragColor = vec4(rgb, albedo.a);
}
)";

// A flat face (the tray's panels, its frame, the glass) has one normal, so its diffuse light is
// the same at every pixel and exact at the corners; only the faint highlight is interpolated,
// and across a face seen nearly head-on it barely changes. Lighting at the corners spares the
// software renderer the normalising and the power for the largest surfaces on screen.
const char* kCornerLitVertex = R"(
uniform float uLit;
out vec3 vLight;
out vec3 vShine;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vLight = vec3(1.0);
    vShine = vec3(0.0);
    if (uLit > 0.5)
        Light(uNormalMatrix * aNormal, world.xyz, vLight, vShine);
    vUv = vec2(aUv.x, 1.0 - aUv.y);
    gl_Position = uViewProjection * world;
}
)";

// With uLit off the vertex stage hands over light 1 and shine 0, so the same formula gives plain
// texture times tint without a branch here.
const char* kCornerLitFragment = R"(
in vec3 vLight;
in vec3 vShine;
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 albedo = texture(uTexture, vUv) * uColor;
    fragColor = vec4(albedo.rgb * vLight + vShine, albedo.a);
}
)";

// Nearest whole pixel, halves away from zero: 10.5 becomes 11.
GLint Round(float v) {
    return static_cast<GLint>(std::lround(v));
}

}  // namespace

// The lighting text goes in front of both stages, so either body may call Light; that is what lets
// one program light per pixel and the other at the corners. Uniforms declared in both stages share
// one location once linked.
bool GlSceneRenderer::MeshProgram::Build(const char* name, const char* vertexBody,
                                         const char* fragmentBody, std::string& error) {
    const std::string vertex = std::string(kLighting) + kMeshVertexInputs + vertexBody;
    const std::string fragment = std::string(kLighting) + kMeshFragmentInputs + fragmentBody;
    if (!shader.Build(name, vertex.c_str(), fragment.c_str(), error))
        return false;
    // Locations belong to the linked program, so they are looked up only after a successful build.
    // A name the linker dropped as unused gives -1, which the glUniform calls ignore.
    model = shader.Uniform("uModel");
    viewProjection = shader.Uniform("uViewProjection");
    normalMatrix = shader.Uniform("uNormalMatrix");
    color = shader.Uniform("uColor");
    texture = shader.Uniform("uTexture");
    lit = shader.Uniform("uLit");
    lightDir = shader.Uniform("uLightDir");
    lightColor = shader.Uniform("uLightColor");
    ambient = shader.Uniform("uAmbient");
    cameraPos = shader.Uniform("uCameraPos");
    return true;
}

// Leaves this program in use. OpenGL keeps uniform values per program, so they survive the
// switches DrawMesh makes between the two during a pass.
void GlSceneRenderer::MeshProgram::SetPass(const engine::CameraPass& pass,
                                           const engine::Matrix4& viewProjectionMatrix) const {
    glUseProgram(shader.id());
    glUniformMatrix4fv(viewProjection, 1, GL_FALSE, &viewProjectionMatrix[0][0]);
    glUniform1i(texture, 0);
    glUniform3fv(lightDir, 1, &pass.lighting.direction[0]);
    glUniform3fv(lightColor, 1, &pass.lighting.color[0]);
    glUniform3fv(ambient, 1, &pass.lighting.ambient[0]);
    glUniform3fv(cameraPos, 1, &pass.cameraPosition[0]);
}

GlSceneRenderer::GlSceneRenderer(GlTextureCache& textures) : textures_(textures) {
    meshes_.reserve(16);
    // Building stops at the first failure, so error_ holds the message of that program.
    ok_ = pixelLit_.Build("mesh", kPixelLitVertex, kPixelLitFragment, error_) &&
          cornerLit_.Build("flat mesh", kCornerLitVertex, kCornerLitFragment, error_) &&
          GlQuadBatch::BuildShader(spriteShader_, error_);
    if (!ok_) {
        engine::Log::Error("render: shaders did not build: " + error_);
        return;
    }
    su_.matrix = spriteShader_.Uniform("uMatrix");
    su_.texture = spriteShader_.Uniform("uTexture");
}

GlSceneRenderer::~GlSceneRenderer() {
    // Deleting GL names needs the context they were made in, so the renderer must go before it.
    for (auto& [mesh, gpu] : meshes_) {
        glDeleteBuffers(1, &gpu.ibo);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteVertexArrays(1, &gpu.vao);
    }
}

// Entries are found by address, filled once and kept until the destructor, so a mesh's data must
// be complete before its first draw.
const GlSceneRenderer::GpuMesh& GlSceneRenderer::MeshFor(const engine::Mesh& mesh) {
    auto it = meshes_.find(&mesh);
    if (it != meshes_.end())
        return it->second;
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    // The vertex array records the attribute layout and the index buffer binding, so it has to be
    // bound before both are set up.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(engine::MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(engine::MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(engine::MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(engine::MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(engine::MeshVertex, uv)));
    // Unbound first, so that a later index buffer binding cannot change this mesh's record.
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());
    // References to unordered_map elements stay valid when later meshes make the table grow.
    return meshes_.emplace(&mesh, g).first->second;
}

void GlSceneRenderer::DrawMesh(const engine::MeshDraw& d) {
    const MeshProgram& p = d.mesh->flat ? cornerLit_ : pixelLit_;
    if (bound_ != &p) {
        glUseProgram(p.shader.id());
        bound_ = &p;
    }
    const GpuMesh& g = MeshFor(*d.mesh);
    const engine::Material& m = *d.material;
    const glm::mat3 linear(d.model.get());
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling: a
    // scale of (2, 1, 1) multiplies them by (0.5, 1, 1). Their length does not matter, as Light
    // normalises them.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    // A mirrored object turns its triangles round on screen.
    glFrontFace(glm::determinant(linear) < 0 ? GL_CW : GL_CCW);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, &d.model.get()[0][0]);
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
    glUniform4fv(p.color, 1, &m.color[0]);
    glUniform1f(p.lit, m.lit ? 1.0f : 0.0f);
    // The unit is chosen before Get, because Get may upload the texture and binds it to the active
    // unit while doing so.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(m.mainTexture));
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

void GlSceneRenderer::DrawParticles(const engine::ParticleDraw& d,
                                    const engine::Matrix4& viewProjection) {
    glUseProgram(spriteShader_.id());
    // The sprite program has replaced the mesh program, so the next DrawMesh must bind its own
    // again.
    bound_ = nullptr;
    glUniformMatrix4fv(su_.matrix, 1, GL_FALSE, &viewProjection[0][0]);
    glUniform1i(su_.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(d.texture));
    glDisable(GL_CULL_FACE);
    if (d.additive) {
        // Adds colour scaled by its alpha and leaves the target's alpha as it was.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        // Alpha uses a source factor of one so that an opaque target stays opaque: 0.5 over 1
        // gives 0.5 + 1 * 0.5 = 1.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    // firstVertex counts vertices, four to a quad, so vertex 12 starts quad 3. The vertices were
    // uploaded by DrawCamera.
    particles_.Draw(d.firstVertex / 4, d.quadCount);
}

void GlSceneRenderer::DrawCamera(const engine::CameraPass& pass) {
    if (!ok_)
        return;
    const GLint x = Round(pass.viewport.x), y = Round(pass.viewport.y);
    const GLsizei w = Round(pass.viewport.width), h = Round(pass.viewport.height);
    // Tested after rounding, so a width of 0.4 also counts as empty.
    if (w <= 0 || h <= 0)
        return;
    glViewport(x, y, w, h);
    // glClear ignores the viewport but obeys the scissor, so without it one camera would wipe the
    // whole window.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    GLbitfield clear = 0;
    if (pass.clearColor) {
        glClearColor(pass.background.r, pass.background.g, pass.background.b, 1.0f);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (pass.clearDepth)
        clear |= GL_DEPTH_BUFFER_BIT;
    // The write masks apply to glClear too, so they are opened before it.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (clear)
        glClear(clear);

    const engine::Matrix4 viewProjection = pass.projection.get() * pass.view.get();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    pixelLit_.SetPass(pass, viewProjection);
    cornerLit_.SetPass(pass, viewProjection);
    // Must name the program whose SetPass ran last, or DrawMesh would skip a switch it needs.
    bound_ = &cornerLit_;
    for (const engine::MeshDraw& d : pass.opaque)
        DrawMesh(d);
    if (!pass.inFront.empty()) {
        // Over what is nearer, but writing its depth, so that the glass in front still covers it.
        glDepthFunc(GL_ALWAYS);
        for (const engine::MeshDraw& d : pass.inFront)
            DrawMesh(d);
        glDepthFunc(GL_LESS);
    }

    if (!pass.blended.empty()) {
        glEnable(GL_BLEND);
        // Blended surfaces are still hidden by nearer solid ones, but write no depth, so they do
        // not cut out blended things drawn after them.
        glDepthMask(GL_FALSE);
        if (!pass.billboardVertices.empty())
            particles_.Upload(pass.billboardVertices.data(), pass.billboardVertices.size());
        for (const engine::BlendedDraw& b : pass.blended) {
            // The flag decides which list the index refers to: particles or transparentMeshes.
            if (b.particles) {
                DrawParticles(pass.particles[b.index], viewProjection);
                continue;
            }
            // A particle draw before this one may have turned culling off and left additive
            // blending on, so both are set again for each mesh.
            glEnable(GL_CULL_FACE);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            DrawMesh(pass.transparentMeshes[b.index]);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // The last mesh may have been a mirrored one, which leaves the winding reversed.
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(0);
    bound_ = nullptr;
}

}  // namespace platform
