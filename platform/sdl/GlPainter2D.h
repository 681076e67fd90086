#pragma once

#include "platform/sdl/GlApi.h"

#include <vector>

#include "engine/render/DrawBackend.h"
#include "engine/render/Painter2D.h"
#include "platform/sdl/GlQuadBatch.h"
#include "platform/sdl/GlShader.h"

namespace platform {

class GlTextureCache;
class GlyphAtlas;

// The 2D painter of the window: quads and text are collected as they are painted (the interface
// paints in the render phase) and drawn over the finished 3D scene by Flush, in the order they
// came, before the frame is shown. Consecutive quads with the same texture and clip go out as
// one draw call. Buffers are kept between frames, so an unchanged interface allocates nothing.
class GlPainter2D final : public engine::Painter2D {
public:
    GlPainter2D(GlTextureCache& textures, GlyphAtlas& glyphs);
    GlPainter2D(const GlPainter2D&) = delete;
    GlPainter2D& operator=(const GlPainter2D&) = delete;
    ~GlPainter2D() override;

    void DrawQuad(const engine::Vector2 corners[4], const engine::Vector2 uvs[4],
                  const engine::Color& color, const engine::Texture2D* texture) override;
    void DrawText(std::string_view utf8, const engine::Vector2& origin, float pixelSize,
                  const engine::Color& color) override;
    engine::Vector2 MeasureText(std::string_view utf8, float pixelSize) override;
    float Ascent(float pixelSize) override;
    void PushClip(const engine::Rect& windowRect) override;
    void PopClip() override;
    engine::Vector2 ScreenSize() const override { return screen_; }

    void SetScreenSize(const engine::Vector2& size) { screen_ = size; }
    // Draws everything painted since the last flush, then starts empty.
    void Flush();
    std::size_t pendingQuads() const { return vertices_.size() / 4; }
    bool ok() const { return ok_; }

private:
    struct Command {
        GLuint texture;
        bool clipped;
        engine::Rect clip;
        std::uint32_t firstQuad;
        std::uint32_t quadCount;
    };
    void AddQuad(GLuint texture, const engine::BillboardVertex (&quad)[4]);
    void SyncAtlas();
    void RescaleQueuedText(int oldSize, int newSize);

    GlTextureCache& textures_;
    GlyphAtlas& glyphs_;
    GlShader shader_;
    GlQuadBatch batch_;
    bool ok_ = false;
    GLint uMatrix_ = -1, uTexture_ = -1;
    GLuint atlasTexture_ = 0;
    int atlasUploadedSize_ = 0;
    std::uint64_t atlasUploadedGeneration_ = 0;
#ifdef __EMSCRIPTEN__
    std::vector<unsigned char> atlasPixels_;  // the atlas as luminance and alpha
#endif
    engine::Vector2 screen_{1, 1};
    std::vector<engine::BillboardVertex> vertices_;
    std::vector<Command> commands_;
    std::vector<engine::Rect> clips_;
};

}  // namespace platform
