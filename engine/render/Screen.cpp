/*
 * Clamps a reported size before storing it: 0 x 0 becomes 1 x 1, and a scale of zero or less
 * becomes 1.
 */
#include "engine/render/Screen.h"

#include <algorithm>

#include "engine/run/Runtime.h"

namespace engine {

Screen& Screen::Instance() {
    return Runtime::Current().Get<Screen>();
}

void Screen::Set(int width, int height, float pixelsPerPoint) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    pixelsPerPoint_ = pixelsPerPoint > 0 ? pixelsPerPoint : 1.0f;
}

}  // namespace engine
