/*
 * Moves images between memory and PNG files through libpng. Writing goes through the row API,
 * whose failure jump becomes an exception, while reading goes through the simplified png_image API
 * and gives an empty optional on failure. Both exchange 8-bit RGBA with libpng.
 */
#include "tools/assetgen/PngFile.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

#include <stdexcept>
#include <string>
#include <vector>

namespace assetgen {

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
}  // namespace

void PngFile::Write(const std::filesystem::path& file, const Image& image, int compression) {
    std::filesystem::create_directories(file.parent_path());
    const std::vector<std::uint8_t> rgba = image.ToRgba8();
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height()));
    // Rows point into rgba, so that buffer must stay alive and unresized until png_write_image
    // returns.
    for (int y = 0; y < image.height(); ++y)
        rows[y] = const_cast<png_bytep>(rgba.data() + std::size_t(y) * image.width() * 4);
    std::unique_ptr<std::FILE, FileCloser> out(std::fopen(file.c_str(), "wb"));
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // A null png leaves info null too, so the check below stops at !info before reaching the jump
    // buffer.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports failure by jumping back here; everything above outlives the jump.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        throw std::runtime_error("libpng failed writing " + file.string());
    }
    png_init_io(png, out.get());
    png_set_compression_level(png, compression);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()),
                 static_cast<png_uint_32>(image.height()), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

std::optional<Image> PngFile::Read(const std::filesystem::path& file) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, file.c_str()))
        return std::nullopt;
    // Must precede PNG_IMAGE_SIZE, which depends on the format: at four bytes a pixel, a 2 by 3
    // image needs 24 bytes.
    img.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> buf(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) {
        png_image_free(&img);
        return std::nullopt;
    }
    Image out(static_cast<int>(img.width), static_cast<int>(img.height));
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            // Rows are packed without padding (stride 0 above): in an image 4 wide, pixel (1, 2)
            // starts at byte (2 * 4 + 1) * 4 = 36.
            const std::uint8_t* p = buf.data() + (std::size_t(y) * out.width() + x) * 4;
            out.at(x, y) = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
        }
    return out;
}

}  // namespace assetgen
