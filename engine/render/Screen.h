#pragma once

#include "engine/core/MathTypes.h"

namespace engine {

class Runtime;

// The size of what the game draws into, in pixels (origin bottom-left). The window backend
// keeps it up to date; a headless run keeps the default portrait size, or the window size the
// program was given, so layout and camera conversions agree between headless and windowed runs.
class Screen {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    Screen() = default;
    static Screen& Instance();

    int width() const { return width_; }
    int height() const { return height_; }
    Vector2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    // Drawable pixels per window point: 2 on a high-density display, 1 elsewhere. Window events
    // that come in points (the mouse) are multiplied by it to land in pixels.
    float pixelsPerPoint() const { return pixelsPerPoint_; }

    // Sizes below one pixel are raised to one, so nothing divides by zero.
    void Set(int width, int height, float pixelsPerPoint = 1.0f);

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    float pixelsPerPoint_ = 1.0f;
};

}  // namespace engine
