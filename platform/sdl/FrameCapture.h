#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"

namespace platform {

// The pixels of a drawn frame, read back before it is shown.
struct FrameCapture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows top first, alpha always opaque

    // Reads the current GL context's back buffer (call before swapping).
    static FrameCapture ReadBack(int width, int height);
    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at window coordinates (origin bottom-left); outside reads as transparent black.
    engine::Color At(int x, int y) const;
    // Writes a PNG through SDL2_image; false with the reason in error.
    bool SavePng(const std::string& file, std::string& error) const;
};

}  // namespace platform
