#include "platform/sdl/GlTextureCache.h"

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
    for (const engine::Texture2D* t : live_) {
        glDeleteTextures(1, &t->backendHandle);
        t->backendHandle = 0;
        t->backendVersion = 0;
        t->backendOwner = nullptr;
    }
    glDeleteTextures(1, &white_);
}

void GlTextureCache::OnTextureDestroyed(const engine::Texture2D& t) {
    if (live_.erase(&t) == 0) return;
    glDeleteTextures(1, &t.backendHandle);
    t.backendHandle = 0;
    t.backendOwner = nullptr;
}

GLuint GlTextureCache::Get(const engine::Texture2D* t) {
    if (!t) return white_;
    if (t->backendOwner == this && t->backendVersion == t->version) return t->backendHandle;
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

void GlTextureCache::Upload(const engine::Texture2D& t) {
    if (t.backendOwner != this) {
        // Never uploaded here (a name from an earlier window is not ours to use).
        t.backendHandle = 0;
        t.backendOwner = this;
        live_.insert(&t);
    }
    if (!t.backendHandle) glGenTextures(1, &t.backendHandle);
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
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR);
    }
    t.backendVersion = t.version;
}

}  // namespace platform
