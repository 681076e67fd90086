#pragma once

#include <string_view>

#include "engine/core/MathTypes.h"
#include "engine/core/Rect.h"

namespace engine {

class Texture2D;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// 2D drawing in window pixels (origin bottom-left), drawn over the 3D scene in submission order.
// The interface canvas paints through it; the draw backend implements it, and a recording
// implementation serves headless runs and tests.
class Painter2D {
public:
    virtual ~Painter2D() = default;

    // A textured, tinted quad given by its four corners (lower-left, upper-left, upper-right,
    // lower-right) and their texture coordinates; texture nullptr draws flat colour.
    virtual void DrawQuad(const Vector2 corners[4], const Vector2 uvs[4], const Color& color,
                          const Texture2D* texture) = 0;
    // UTF-8 text on one line, its baseline starting at origin, at a pixel size.
    virtual void DrawText(std::string_view utf8, const Vector2& origin, float pixelSize,
                          const Color& color) = 0;
    // Advance width of a line and the line height, in pixels, at a pixel size.
    virtual Vector2 MeasureText(std::string_view utf8, float pixelSize) = 0;
    // Distance from the baseline to the top of the line, in pixels, at a pixel size.
    virtual float Ascent(float pixelSize) = 0;

    // Clip everything drawn until the matching PopClip to a window rectangle (nests by
    // intersection).
    virtual void PushClip(const Rect& windowRect) = 0;
    virtual void PopClip() = 0;

    // Window size in pixels.
    virtual Vector2 ScreenSize() const = 0;
};

}  // namespace engine
