#pragma once

#include "platform/sdl/GlApi.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/render/Texture2D.h"

namespace platform {

// The GPU copies of engine textures. A texture is uploaded the first time it is drawn and again
// whenever its version moves on; its GL name is freed when the texture goes away, or, for every
// texture still alive, when this cache goes (before its GL context).
class GlTextureCache final : public engine::TextureUploader {
public:
    GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;
    ~GlTextureCache();

    // The GL name to draw a texture with; nullptr (or an image whose pixels do not match its
    // size) gives plain white.
    GLuint Get(const engine::Texture2D* texture);
    GLuint white() const { return white_; }

    void OnTextureDestroyed(const engine::Texture2D& texture) override;
    std::size_t uploadedCount() const { return live_.size(); }

private:
    void Upload(const engine::Texture2D& texture);
    int UploadMipmaps(const engine::Texture2D& texture);

    std::unordered_set<const engine::Texture2D*> live_;
    GLuint white_ = 0;
    std::vector<std::uint8_t> mipA_, mipB_;  // scratch for making the smaller levels
};

}  // namespace platform
