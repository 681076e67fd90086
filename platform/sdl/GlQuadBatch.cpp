/*
 * Draws runs of textured, tinted quads from one vertex buffer and one index buffer. Upload
 * replaces the vertices and makes sure there are enough indices; Draw then picks out a run by quad
 * number, so Upload has to come first. The program, its uniforms, the texture and the blending are
 * left to the caller. BuildShader makes a program whose attribute locations 0 to 2 match the
 * layout set up in the constructor.
 */
#include "platform/sdl/GlQuadBatch.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// Texture rows are stored top first (as images are), so v is turned over when sampling.
const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = vec2(aUv.x, 1.0 - aUv.y);
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// The vertex colour multiplies the texture, so white leaves it unchanged.
const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace

bool GlQuadBatch::BuildShader(GlShader& shader, std::string& error) {
    return shader.Build("sprite", kSpriteVertex, kSpriteFragment, error);
}

GlQuadBatch::GlQuadBatch() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array records the index buffer binding and the attribute layout, so Draw needs to
    // bind nothing else.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = sizeof(engine::BillboardVertex);
    glEnableVertexAttribArray(0);
    // With a buffer bound, the last argument is a byte offset into it, not an address.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(engine::BillboardVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(engine::BillboardVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(engine::BillboardVertex, color)));
    glBindVertexArray(0);
}

GlQuadBatch::~GlQuadBatch() {
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GlQuadBatch::Upload(const engine::BillboardVertex* vertices, std::size_t vertexCount) {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t bytes = vertexCount * sizeof(engine::BillboardVertex);
    // Capacity at least doubles when it grows, so reallocation sizes settle quickly: 100 vertices
    // reserve 256, and 300 after that reserve 512.
    if (vertexCount > vertexCapacity_)
        vertexCapacity_ = std::max<std::size_t>({vertexCount, vertexCapacity_ * 2, 256});
    // Fresh storage each frame (orphaning), so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(vertexCapacity_ * sizeof(engine::BillboardVertex)),
                 nullptr, GL_STREAM_DRAW);
    // An empty upload still renews the storage but copies nothing, so vertices may then be null.
    if (bytes)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices);

    // Vertices come in fours; a remainder is uploaded but gets no quad.
    const std::size_t quads = vertexCount / 4;
    // Indices depend on the quad's number alone, so they are rebuilt when more quads are needed
    // and otherwise reused between frames.
    if (quads > quadCapacity_) {
        quadCapacity_ = std::max<std::size_t>(quads, quadCapacity_ * 2);
        std::vector<std::uint32_t> idx(quadCapacity_ * 6);
        for (std::size_t q = 0; q < quadCapacity_; ++q) {
            const auto b = static_cast<std::uint32_t>(q * 4);
            // Two triangles sharing the diagonal from first to third corner: quad 2 has b = 8 and
            // gives 8, 9, 10 and 8, 10, 11.
            const std::uint32_t six[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::copy(six, six + 6, &idx[q * 6]);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                     GL_STATIC_DRAW);
    }
    // Unbound so that an index buffer bound elsewhere does not replace the one recorded here.
    glBindVertexArray(0);
}

void GlQuadBatch::Draw(std::uint32_t firstQuad, std::uint32_t quadCount) const {
    if (!quadCount)
        return;
    glBindVertexArray(vao_);
    // The start is given in bytes, at six 4-byte indices per quad: quad 3 begins at byte 72. The
    // run must lie within the last upload.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(firstQuad) * 6 *
                                           sizeof(std::uint32_t)));
    glBindVertexArray(0);
}

}  // namespace platform
