/*
 * Collects a frame's quads and text in one vertex list, with a list of draw commands beside it,
 * and sends both to GL in Flush. Shapes and glyphs share the two lists, so they are drawn in the
 * order they were queued. Queuing text can make the glyph atlas grow, which is why its image is
 * uploaded only in Flush, once all the text is known.
 */
#include "platform/sdl/GlPainter2D.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "platform/sdl/GlTextureCache.h"
#include "platform/sdl/GlyphAtlas.h"

namespace platform {

using engine::BillboardVertex;
using engine::Vector2;

GlPainter2D::GlPainter2D(GlTextureCache& textures, GlyphAtlas& glyphs)
    : textures_(textures), glyphs_(glyphs) {
    vertices_.reserve(4096);
    commands_.reserve(256);
    clips_.reserve(16);
    std::string error;
    // After a failed build the painter still accepts quads and text, but Flush throws them away
    // undrawn.
    ok_ = GlQuadBatch::BuildShader(shader_, error);
    if (!ok_) {
        engine::Log::Error("render: 2D shader did not build: " + error);
        return;
    }
    uMatrix_ = shader_.Uniform("uMatrix");
    uTexture_ = shader_.Uniform("uTexture");
    glGenTextures(1, &atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
#ifndef __EMSCRIPTEN__
    // One channel of coverage, read as white with that alpha. WebGL has no swizzle: there the
    // atlas goes up as luminance and alpha (SyncAtlas).
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
#endif
    // The atlas has no mipmaps, and GL's default minifying filter needs them: without this line
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlPainter2D::~GlPainter2D() {
    if (atlasTexture_)
        glDeleteTextures(1, &atlasTexture_);
}

// Joins a quad to the last command when texture and clip agree, to save draw calls. Only the last
// one is tried, since joining an earlier command would draw the quad beneath what was queued in
// between: textures A, A, B, A make three commands.
void GlPainter2D::AddQuad(GLuint texture, const BillboardVertex (&quad)[4]) {
    const bool clipped = !clips_.empty();
    const engine::Rect clip = clipped ? clips_.back() : engine::Rect{};
    if (clipped && (clip.width <= 0 || clip.height <= 0))
        return;  // clipped away entirely
    // Counted in quads, not vertices: with 12 vertices queued, the next quad is number 3.
    const auto quadIndex = static_cast<std::uint32_t>(vertices_.size() / 4);
    vertices_.insert(vertices_.end(), quad, quad + 4);
    if (!commands_.empty()) {
        Command& last = commands_.back();
        if (last.texture == texture && last.clipped == clipped && (!clipped || last.clip == clip)) {
            ++last.quadCount;
            return;
        }
    }
    commands_.push_back({texture, clipped, clip, quadIndex, 1});
}

void GlPainter2D::DrawQuad(const Vector2 corners[4], const Vector2 uvs[4],
                           const engine::Color& color, const engine::Texture2D* texture) {
    if (!corners || !uvs)
        return;
    const BillboardVertex quad[4] = {{{corners[0], 0}, uvs[0], color},
                                     {{corners[1], 0}, uvs[1], color},
                                     {{corners[2], 0}, uvs[2], color},
                                     {{corners[3], 0}, uvs[3], color}};
    AddQuad(textures_.Get(texture), quad);
}

// Glyphs keep their pixel place, counted from the atlas's top left, when the image grows, so
// texture coordinates already queued must shrink towards that corner. From 512 to 1024, k is 0.5:
// a glyph corner at pixel (128, 64) goes from u 0.25, v 0.875 to u 0.125, v 0.9375.
void GlPainter2D::RescaleQueuedText(int oldSize, int newSize) {
    const float k = static_cast<float>(oldSize) / static_cast<float>(newSize);
    for (const Command& c : commands_) {
        if (c.texture != atlasTexture_)
            continue;
        for (std::uint32_t i = c.firstQuad * 4; i < (c.firstQuad + c.quadCount) * 4; ++i) {
            Vector2& uv = vertices_[i].uv;
            uv.x *= k;
            uv.y = 1 - (1 - uv.y) * k;
        }
    }
}

void GlPainter2D::DrawText(std::string_view utf8, const Vector2& origin, float pixelSize,
                           const engine::Color& color) {
    if (utf8.empty() || !glyphs_.hasFont())
        return;
    const int size = GlyphAtlas::SizeKey(pixelSize);
    // Makes up for the gap between the size asked for and the size the atlas keeps: 25 asked for
    // and 20 kept would give 1.25. Sizes below 1 are not scaled.
    const float scale = pixelSize >= 1 ? pixelSize / static_cast<float>(size) : 1.0f;
    // At the atlas's own size, glyphs land on whole pixels and stay crisp.
    const bool snap = std::abs(scale - 1) < 1e-3f;
    float pen = origin.x;
    const float baseline = snap ? std::round(origin.y) : origin.y;
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t cp = engine::NextCodePoint(utf8, at);
        // Fetching a glyph can enlarge the atlas. The queued text is corrected at once, before
        // this glyph is added, because its own coordinates are worked out from the new size and
        // must not be scaled again.
        const int before = glyphs_.imageSize();
        const GlyphAtlas::Glyph& g = glyphs_.Get(cp, size);
        if (glyphs_.imageSize() != before)
            RescaleQueuedText(before, glyphs_.imageSize());
        if (g.visible) {
            float x0 = pen + g.left * scale, y0 = baseline + g.bottom * scale;
            // Only the quad is rounded, not the pen, so rounding errors do not add up along the
            // line.
            if (snap)
                x0 = std::round(x0), y0 = std::round(y0);
            const float x1 = x0 + g.width * scale, y1 = y0 + g.height * scale;
            const float n = static_cast<float>(glyphs_.imageSize());
            const float u0 = g.x / n, u1 = (g.x + g.width) / n;
            // Glyph rows count down from the top while v goes up. In an atlas of 256, a glyph at y
            // 64 with height 32 spans v 0.75 down to 0.625.
            const float vTop = 1 - g.y / n, vBottom = 1 - (g.y + g.height) / n;
            const BillboardVertex quad[4] = {{{x0, y0, 0}, {u0, vBottom}, color},
                                             {{x0, y1, 0}, {u0, vTop}, color},
                                             {{x1, y1, 0}, {u1, vTop}, color},
                                             {{x1, y0, 0}, {u1, vBottom}, color}};
            AddQuad(atlasTexture_, quad);
        }
        // Also done for a glyph with nothing to draw, so that it still takes up its width.
        pen += g.advance * scale;
    }
}

// Uses the same size and scale as DrawText, so layout and drawing agree. The height is that of one
// line, whatever the text.
Vector2 GlPainter2D::MeasureText(std::string_view utf8, float pixelSize) {
    const int size = GlyphAtlas::SizeKey(pixelSize);
    const float scale = pixelSize >= 1 ? pixelSize / static_cast<float>(size) : 1.0f;
    return {glyphs_.Advance(utf8, size) * scale, glyphs_.MetricsAt(size).lineHeight * scale};
}

float GlPainter2D::Ascent(float pixelSize) {
    const int size = GlyphAtlas::SizeKey(pixelSize);
    const float scale = pixelSize >= 1 ? pixelSize / static_cast<float>(size) : 1.0f;
    return glyphs_.MetricsAt(size).ascent * scale;
}

// Each entry is already cut to the one below it, so the top of the stack is the whole clip and an
// inner one cannot widen an outer. In x, 80 to 150 inside 0 to 100 leaves 80 to 100; 120 to 150
// leaves width 0, and AddQuad then drops what is drawn.
void GlPainter2D::PushClip(const engine::Rect& r) {
    engine::Rect c = r;
    if (!clips_.empty()) {
        const engine::Rect& p = clips_.back();
        const float x0 = std::max(p.xMin(), r.xMin()), y0 = std::max(p.yMin(), r.yMin());
        const float x1 = std::min(p.xMax(), r.xMax()), y1 = std::min(p.yMax(), r.yMax());
        c = engine::Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(c);
}

void GlPainter2D::PopClip() {
    if (!clips_.empty())
        clips_.pop_back();
}

// Does nothing while the atlas's generation is the one last uploaded. Otherwise the whole image
// goes up, with new texture storage only if its size has changed.
void GlPainter2D::SyncAtlas() {
    if (glyphs_.generation() == atlasUploadedGeneration_)
        return;
    const int n = glyphs_.imageSize();
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef __EMSCRIPTEN__
    const GLenum internal = GL_LUMINANCE_ALPHA, format = GL_LUMINANCE_ALPHA;
    atlasPixels_.resize(static_cast<std::size_t>(n) * n * 2);
    for (std::size_t i = 0; i < static_cast<std::size_t>(n) * n; ++i) {
        atlasPixels_[2 * i] = 255;
        atlasPixels_[2 * i + 1] = glyphs_.image()[i];
    }
    const void* pixels = atlasPixels_.data();
#else
    const GLenum internal = GL_R8, format = GL_RED;
    const void* pixels = glyphs_.image().data();
#endif
    if (n != atlasUploadedSize_) {
        glTexImage2D(GL_TEXTURE_2D, 0, internal, n, n, 0, format, GL_UNSIGNED_BYTE, pixels);
        atlasUploadedSize_ = n;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, n, n, format, GL_UNSIGNED_BYTE, pixels);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    atlasUploadedGeneration_ = glyphs_.generation();
}

void GlPainter2D::Flush() {
    // A clip left over would otherwise go on cutting the next frame's drawing.
    if (!clips_.empty()) {
        engine::Log::Warning("2D painter: a clip was pushed and never popped this frame");
        clips_.clear();
    }
    if (!ok_ || commands_.empty()) {
        vertices_.clear();
        commands_.clear();
        return;
    }
    SyncAtlas();
    const GLsizei w = static_cast<GLsizei>(std::lround(screen_.x));
    const GLsizei h = static_cast<GLsizei>(std::lround(screen_.y));
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that drawing over an opaque pixel leaves it opaque: half alpha
    // over 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    batch_.Upload(vertices_.data(), vertices_.size());
    glUseProgram(shader_.id());
    // One unit is one pixel, with the origin bottom-left. glScissor counts the same way, so clips
    // need no flipping.
    const engine::Matrix4 m = glm::ortho(0.0f, screen_.x, 0.0f, screen_.y, -1.0f, 1.0f);
    glUniformMatrix4fv(uMatrix_, 1, GL_FALSE, &m[0][0]);
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    for (const Command& c : commands_) {
        if (c.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // Rounded outwards, so that pixels only partly inside are kept: 10.4 to 20.2 becomes
            // 10 to 21, a width of 11.
            const GLint x0 = static_cast<GLint>(std::floor(c.clip.xMin()));
            const GLint y0 = static_cast<GLint>(std::floor(c.clip.yMin()));
            const GLint x1 = static_cast<GLint>(std::ceil(c.clip.xMax()));
            const GLint y1 = static_cast<GLint>(std::ceil(c.clip.yMax()));
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, c.texture);
        batch_.Draw(c.firstQuad, c.quadCount);
    }
    // Left on, the scissor would also limit a later glClear.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glUseProgram(0);
    // Clearing keeps the memory, so the next frame fills the same storage.
    vertices_.clear();
    commands_.clear();
}

}  // namespace platform
