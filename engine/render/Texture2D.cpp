#include "engine/render/Texture2D.h"

#include <png.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::atomic<std::uint64_t> gFilesDecoded{0};

// Far beyond anything the game ships; refuses absurd headers before allocating for them.
constexpr png_uint_32 kMaxSide = 8192;

// Starts reading a PNG and checks its size; false, logged, if the header will not do (the image
// is then freed).
bool BeginRead(const std::string& file, png_image& image) {
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        Log::Warning("texture " + file + ": not a readable PNG (" + image.message + ")");
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide ||
        image.height > kMaxSide) {
        Log::Warning("texture " + file + ": unsupported size " + std::to_string(image.width) + "x" +
                     std::to_string(image.height));
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace

Texture2D::Texture2D(const Texture2D& other) : Asset(other) {
    *this = other;
}

Texture2D& Texture2D::operator=(const Texture2D& other) {
    if (this == &other)
        return *this;
    Asset::operator=(other);
    width = other.width;
    height = other.height;
    pixels = other.pixels;
    wrap = other.wrap;
    filter = other.filter;
    mipmaps = other.mipmaps;
    readable = other.readable;
    source_ = other.source_;
    pixelsReleased_ = other.pixelsReleased_;
    ++version;  // new pixels under the GPU copy this texture may already have
    // The original's pixels live on its GPU copy, which a copy does not share.
    if (pixelsReleased_)
        ReloadPixels();
    return *this;
}

// The pixels of a texture are not what drawing changes, so the backend holds textures as const;
// letting go of the CPU copy is a memory policy, not a change of the image. Only a texture with
// a file to read them from again lets go of them.
void Texture2D::ReleasePixelsAfterUpload() const {
    if (readable || pixels.empty() || source_.empty())
        return;
    auto& self = const_cast<Texture2D&>(*this);
    std::vector<std::uint8_t>().swap(self.pixels);
    pixelsReleased_ = true;
}

void Texture2D::OnCached() {
    readable = false;
    ReleasePixelsAfterUpload();
}

bool Texture2D::ReloadPixels() const {
    if (!pixelsReleased_)
        return true;
    auto& self = const_cast<Texture2D&>(*this);
    Texture2D fresh;
    if (!Decode(source_, fresh) || fresh.width != width || fresh.height != height) {
        Log::Warning("texture " + source_ + ": changed or gone since it was loaded");
        return false;
    }
    self.pixels = std::move(fresh.pixels);
    pixelsReleased_ = false;
    return true;
}

Texture2D::~Texture2D() {
    if (backendOwner)
        backendOwner->OnTextureDestroyed(*this);
}

std::uint64_t Texture2D::filesDecoded() {
    return gFilesDecoded.load(std::memory_order_relaxed);
}

// libpng's simplified API converts every colour type and bit depth to RGBA8 for us, and reports
// errors through the image instead of longjmp.
bool Texture2D::Decode(const std::string& file, Texture2D& into) {
    png_image image;
    if (!BeginRead(file, image))
        return false;
    image.format = PNG_FORMAT_RGBA;
    into.width = static_cast<int>(image.width);
    into.height = static_cast<int>(image.height);
    into.pixels.resize(PNG_IMAGE_SIZE(image));
    gFilesDecoded.fetch_add(1, std::memory_order_relaxed);
    if (!png_image_finish_read(&image, nullptr, into.pixels.data(), 0, nullptr)) {
        Log::Warning("texture " + file + ": damaged PNG (" + image.message + ")");
        png_image_free(&image);
        return false;
    }
    return true;
}

Unique<Texture2D> Texture2D::LoadFile(const std::string& file) {
    auto tex = MakeUnique<Texture2D>();
    if (!Decode(file, *tex))
        return nullptr;
    tex->source_ = file;
    return tex;
}

Unique<Texture2D> Texture2D::LoadResource(const std::string& file) {
    png_image image;
    if (!BeginRead(file, image))
        return nullptr;
    auto tex = MakeUnique<Texture2D>();
    tex->width = static_cast<int>(image.width);
    tex->height = static_cast<int>(image.height);
    png_image_free(&image);
    tex->readable = false;
    tex->source_ = file;
    tex->pixelsReleased_ = true;
    return tex;
}

Unique<Texture2D> Texture2D::Solid(int width, int height, std::uint32_t rgba) {
    auto tex = MakeUnique<Texture2D>();
    tex->width = std::max(width, 1);
    tex->height = std::max(height, 1);
    tex->pixels.resize(static_cast<std::size_t>(tex->width) * tex->height * 4);
    const std::uint8_t px[4] = {
        static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
        static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba)};
    for (std::size_t i = 0; i < tex->pixels.size(); i += 4)
        std::memcpy(&tex->pixels[i], px, 4);
    return tex;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return Color(0);
    const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
    if (i + 3 >= pixels.size())
        return Color(0);
    return Color(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]) / 255.0f;
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
    if (i + 3 >= pixels.size())
        return;
    for (int c = 0; c < 4; ++c)
        pixels[i + c] = static_cast<std::uint8_t>(Clamp01(color[c]) * 255.0f + 0.5f);
}

bool Texture2D::SavePng(const std::string& file) const {
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height * 4)
        return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    const bool ok =
        png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr) != 0;
    if (!ok)
        Log::Warning("texture: cannot write " + file + " (" + image.message + ")");
    return ok;
}

}  // namespace engine
