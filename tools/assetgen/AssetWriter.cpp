/*
 * Turns pictures and text into bytes and puts them through Bytes, the one place that touches the
 * disk. Bytes claims the path, compares with the file already there, and replaces it only when the
 * content differs. The mutex covers the path list and the counter but not the file work, so
 * threads can write different files in parallel.
 */
#include "tools/assetgen/AssetWriter.h"

#include <png.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace assetgen {

void AssetWriter::Png(const std::string& path, const Image& image) {
    const std::vector<std::uint8_t> rgba = image.ToRgba8();
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(image.width());
    img.height = static_cast<png_uint_32>(image.height());
    img.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The null buffer makes this call report the size needed; the second call does the encoding. A
    // row stride of 0 means tightly packed rows.
    if (!png_image_write_to_memory(&img, nullptr, &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error("cannot encode " + path + ": " + img.message);
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&img, bytes.data(), &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error("cannot encode " + path + ": " + img.message);
    // The second call set size to the bytes it really wrote.
    bytes.resize(size);
    Bytes(path, bytes);
}

void AssetWriter::Text(const std::string& path, const std::string& text) {
    Bytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void AssetWriter::Bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path file = root_ / path;
    {
        // The path is claimed before any file work, so using it a second time throws even when the
        // bytes are equal.
        std::lock_guard lock(mutex_);
        if (std::find(written_.begin(), written_.end(), path) != written_.end())
            throw std::runtime_error(path +
                                     " is made twice: two descriptions give it the same name");
        written_.push_back(path);
    }
    {
        std::ifstream in(file, std::ios::binary);
        if (in) {
            const std::vector<std::uint8_t> old((std::istreambuf_iterator<char>(in)),
                                                std::istreambuf_iterator<char>());
            if (old == bytes) {
                std::lock_guard lock(mutex_);
                ++unchanged_;
                return;
            }
        }
    }
    std::filesystem::create_directories(file.parent_path());
    // Written beside and renamed, so a reader never sees half a file.
    const std::filesystem::path tmp = file.string() + ".tmp";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write " + file.string());
    }
    std::filesystem::rename(tmp, file);
}

}  // namespace assetgen

namespace assetgen {

// Includes paths whose files were left unchanged. Threads may add paths in any order, so a copy is
// sorted for a stable result.
std::vector<std::string> AssetWriter::written() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out = written_;
    std::sort(out.begin(), out.end());
    return out;
}

int AssetWriter::unchanged() const {
    std::lock_guard lock(mutex_);
    return unchanged_;
}

}  // namespace assetgen
