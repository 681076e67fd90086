#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Unique.h"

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
    // A texture the game does not read back keeps no CPU copy of its pixels but while the draw
    // backend uploads them (the window's memory budget): they stay in the texture's file until
    // it is first drawn and live on the GPU after. Textures loaded as resources are unreadable
    // and read as transparent black; a decoded PNG and a texture made in code stay readable.
    bool readable = true;
    bool pixelsReleased() const { return pixelsReleased_; }

    // The draw backend's side of the bargain above: reads the pixels of an unreadable texture
    // from its file for an upload (false, logged, if it cannot), and drops them after.
    bool ReloadPixels() const;
    void ReleasePixelsAfterUpload() const;
    void OnCached() override;

    Texture2D() = default;
    // A copy is a new image: it shares no GPU copy with the original.
    Texture2D(const Texture2D& other);
    Texture2D& operator=(const Texture2D& other);
    ~Texture2D() override;

    static constexpr const char* kExtensions[] = {".png"};
    // Decodes a PNG (any bit depth or colour type, converted to RGBA8); nullptr if it cannot.
    static Unique<Texture2D> LoadFile(const std::string& file);
    // What Resources keeps: the size from the PNG's header, nullptr if that is unreadable. The
    // pixels are decoded when the texture is first drawn, so a run that never draws it (a
    // headless one, a skin never worn) never pays for them.
    static Unique<Texture2D> LoadResource(const std::string& file);
    // PNG files decoded into pixels in this process so far (a measure of start-up work).
    static std::uint64_t filesDecoded();
    // A width x height image of one colour, 0xRRGGBBAA.
    static Unique<Texture2D> Solid(int width, int height, std::uint32_t rgba);

    // Pixel access with (0, 0) at the lower-left corner, like texture coordinates; a point
    // outside the image reads as transparent black and writes nothing.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    // Marks the pixels changed after direct writes, so they are uploaded again.
    void Apply() { ++version; }

    bool SavePng(const std::string& file) const;

private:
    static bool Decode(const std::string& file, Texture2D& into);

    std::string source_;  // the file a decoded PNG came from
    mutable bool pixelsReleased_ = false;
};

}  // namespace engine
