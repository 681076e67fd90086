#include "platform/sdl/GlTextureCache.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"

namespace platform {

GlTextureCache::GlTextureCache() {
    live_.reserve(256);
    const std::uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTextureCache::~GlTextureCache() {
    // A texture whose pixels lived only here reads them from its file again if a later window
    // draws it; reading them back now would cost the memory they were dropped to save.
    for (const engine::Texture2D* t : live_) {
        glDeleteTextures(1, &t->backendHandle);
        t->backendHandle = 0;
        t->backendVersion = 0;
        t->backendOwner = nullptr;
    }
    glDeleteTextures(1, &white_);
}

void GlTextureCache::OnTextureDestroyed(const engine::Texture2D& t) {
    if (live_.erase(&t) == 0)
        return;
    glDeleteTextures(1, &t.backendHandle);
    t.backendHandle = 0;
    t.backendOwner = nullptr;
}

GLuint GlTextureCache::Get(const engine::Texture2D* t) {
    if (!t)
        return white_;
    if (t->backendOwner == this && t->backendVersion == t->version)
        return t->backendHandle;
    if (t->pixelsReleased()) {
        // Unreadable and already uploaded: nothing new can have been written into it.
        if (t->backendOwner == this && t->backendHandle) {
            t->backendVersion = t->version;
            return t->backendHandle;
        }
        // Never drawn yet, or uploaded by a window that has gone.
        if (!t->ReloadPixels()) {
            t->backendVersion = t->version;
            return white_;
        }
    }
    const std::size_t need = static_cast<std::size_t>(std::max(t->width, 0)) *
                             static_cast<std::size_t>(std::max(t->height, 0)) * 4;
    if (t->width <= 0 || t->height <= 0 || t->pixels.size() < need) {
        if (t->backendVersion != t->version) {
            engine::Log::Error("texture " + t->path + ": pixels do not match its size " +
                               std::to_string(t->width) + "x" + std::to_string(t->height) +
                               ", drawn white");
            t->backendVersion = t->version;  // say it once per change
        }
        return t->backendOwner == this && t->backendHandle ? t->backendHandle : white_;
    }
    Upload(*t);
    return t->backendHandle;
}

// Smaller levels made here rather than by glGenerateMipmap: a software driver builds them by
// compiling and running blit shaders, which costs far more memory than the levels themselves.
// Colours are averaged weighted by alpha, so transparent edges do not darken.
int GlTextureCache::UploadMipmaps(const engine::Texture2D& t) {
    int w = t.width, h = t.height, level = 0;
    const std::uint8_t* src = t.pixels.data();
    std::vector<std::uint8_t>* from = nullptr;
    while (w > 1 || h > 1) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        std::vector<std::uint8_t>& to = from == &mipA_ ? mipB_ : mipA_;
        to.resize(static_cast<std::size_t>(nw) * nh * 4);
        for (int y = 0; y < nh; ++y) {
            for (int x = 0; x < nw; ++x) {
                float rgb[3] = {0, 0, 0}, alpha = 0;
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) {
                        const int sx = std::min(x * 2 + dx, w - 1),
                                  sy = std::min(y * 2 + dy, h - 1);
                        const std::uint8_t* p = src + (static_cast<std::size_t>(sy) * w + sx) * 4;
                        const float a = p[3] / 255.0f;
                        for (int c = 0; c < 3; ++c)
                            rgb[c] += p[c] * a;
                        alpha += a;
                    }
                }
                std::uint8_t* out = &to[(static_cast<std::size_t>(y) * nw + x) * 4];
                for (int c = 0; c < 3; ++c)
                    out[c] = static_cast<std::uint8_t>(alpha > 0 ? rgb[c] / alpha + 0.5f : 0);
                out[3] = static_cast<std::uint8_t>(alpha / 4 * 255.0f + 0.5f);
            }
        }
        ++level;
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     to.data());
        from = &to;
        src = to.data();
        w = nw;
        h = nh;
    }
    return level;
}

void GlTextureCache::Upload(const engine::Texture2D& t) {
    if (t.backendOwner != this) {
        // Never uploaded here (a name from an earlier window is not ours to use).
        t.backendHandle = 0;
        t.backendOwner = this;
        live_.insert(&t);
    }
    if (!t.backendHandle)
        glGenTextures(1, &t.backendHandle);
    glBindTexture(GL_TEXTURE_2D, t.backendHandle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t.pixels.data());
    const GLint wrap = t.wrap == engine::TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    const bool point = t.filter == engine::TextureFilter::Point;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    if (t.mipmaps) {
        const int levels = UploadMipmaps(t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR);
    }
    t.backendVersion = t.version;
    t.ReleasePixelsAfterUpload();
}

}  // namespace platform
