#pragma once

#include "platform/sdl/GlApi.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/DrawBackend.h"
#include "platform/sdl/GlShader.h"

namespace platform {

// Textured, coloured quads streamed to the GPU each frame: particles and the 2D painter. Four
// vertices per quad (lower-left, upper-left, upper-right, lower-right); the index pattern is
// made once and grows with the largest batch, so steady frames allocate nothing.
class GlQuadBatch {
public:
    GlQuadBatch();
    GlQuadBatch(const GlQuadBatch&) = delete;
    GlQuadBatch& operator=(const GlQuadBatch&) = delete;
    ~GlQuadBatch();

    void Upload(const engine::BillboardVertex* vertices, std::size_t vertexCount);
    void Draw(std::uint32_t firstQuad, std::uint32_t quadCount) const;

    // The program both users draw with: uMatrix (mat4) and uTexture (unit 0).
    static bool BuildShader(GlShader& shader, std::string& error);

private:
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::size_t vertexCapacity_ = 0;
    std::size_t quadCapacity_ = 0;
};

}  // namespace platform
