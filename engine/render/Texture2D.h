#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"

namespace engine {

class Texture2D;

// Whatever keeps a GPU copy of textures (the draw backend). A texture tells it when it goes away
// so the GPU copy goes with it; the holder, when it goes first, clears the textures' handles.
class TextureUploader {
public:
    virtual void OnTextureDestroyed(const Texture2D& texture) = 0;

protected:
    ~TextureUploader() = default;
};

enum class TextureWrap { Clamp, Repeat };
enum class TextureFilter { Bilinear, Point };

// An RGBA8 image kept on the CPU (rows top first) and uploaded by the draw backend when it is
// first drawn or after its pixels change.
class Texture2D : public Asset {
public:
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    // Bumped whenever pixels change, so the backend knows to upload again.
    std::uint64_t version = 1;
    // Owned by the draw backend (a GL texture name); 0 until uploaded.
    mutable std::uint32_t backendHandle = 0;
    mutable std::uint64_t backendVersion = 0;
    mutable TextureUploader* backendOwner = nullptr;

    TextureWrap wrap = TextureWrap::Clamp;
    TextureFilter filter = TextureFilter::Bilinear;
    bool mipmaps = true;
    // A texture the game does not read back keeps its pixels on the GPU only, once uploaded
    // (the window's memory budget). Textures loaded from files start unreadable; textures made
    // in code stay readable. An unreadable texture reads as transparent black once uploaded.
    bool readable = true;
    bool pixelsOnGpuOnly() const { return pixelsReleased_; }

    // The draw backend's side of the bargain above: drops the CPU pixels of an unreadable
    // texture after uploading them, and hands them back before its GPU copy goes away.
    void ReleasePixelsAfterUpload() const;
    void RestorePixels(std::vector<std::uint8_t> restored) const;

    Texture2D() = default;
    // A copy is a new image: it shares no GPU copy with the original.
    Texture2D(const Texture2D& other);
    Texture2D& operator=(const Texture2D& other);
    ~Texture2D() override;

    static constexpr const char* kExtensions[] = {".png"};
    // Decodes a PNG (any bit depth or colour type, converted to RGBA8); nullptr if it cannot.
    static std::unique_ptr<Texture2D> LoadFile(const std::filesystem::path& file);
    // A width x height image of one colour, 0xRRGGBBAA.
    static std::unique_ptr<Texture2D> Solid(int width, int height, std::uint32_t rgba);

    // Pixel access with (0, 0) at the lower-left corner, like texture coordinates; a point
    // outside the image reads as transparent black and writes nothing.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    // Marks the pixels changed after direct writes, so they are uploaded again.
    void Apply() { ++version; }

    bool SavePng(const std::filesystem::path& file) const;

private:
    mutable bool pixelsReleased_ = false;
};

}  // namespace engine
