#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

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

    static constexpr const char* kExtensions[] = {".png"};
    static std::unique_ptr<Texture2D> LoadFile(const std::filesystem::path& file);
    static std::unique_ptr<Texture2D> Solid(int width, int height, std::uint32_t rgba);
};

}  // namespace engine
