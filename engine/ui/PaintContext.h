#pragma once

#include "engine/core/MathValue.h"

namespace engine {

class Painter2D;

// What a graphic needs to draw itself: the painter, the matrix from the object's own space to
// window pixels, and the alpha of the canvas groups above it.
struct PaintContext {
    Painter2D& painter;
    Matrix4Value toScreen;
    float alpha = 1;
    float canvasScale = 1;  // window pixels per canvas unit
};

}  // namespace engine
