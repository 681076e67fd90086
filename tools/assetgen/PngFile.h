#pragma once

#include <filesystem>
#include <optional>

#include "tools/assetgen/Image.h"

namespace assetgen {

// PNG files of the generated art: 8-bit RGBA, written the same way byte for byte every run.
class PngFile {
public:
    // Throws std::runtime_error when the file cannot be written. Compression 1 (fast) … 9.
    static void Write(const std::filesystem::path& file, const Image& image, int compression = 6);
    static std::optional<Image> Read(const std::filesystem::path& file);
};

}  // namespace assetgen
