#pragma once

#include <algorithm>
#include <cmath>
#include <string_view>

namespace assetgen {

// A colour with straight (not premultiplied) alpha, each channel 0 … 1, in sRGB.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;

    static Color Rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }
    // "#RRGGBB" or "#RRGGBBAA"; throws std::runtime_error naming the text otherwise.
    static Color Hex(std::string_view text);

    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    Color Faded(float factor) const { return {r, g, b, a * factor}; }
};

inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float Smoothstep(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

inline Color Mix(const Color& a, const Color& b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
inline Color Lighten(const Color& c, float t) {
    return Mix(c, Color{1, 1, 1, c.a}, t);
}
inline Color Darken(const Color& c, float t) {
    // Towards a deep version of the same hue rather than grey, which keeps shadows lively.
    const Color deep{c.r * 0.35f, c.g * 0.3f, c.b * 0.45f, c.a};
    return Mix(c, deep, t);
}
inline Color Scaled(const Color& c, float k) {
    return {Clamp01(c.r * k), Clamp01(c.g * k), Clamp01(c.b * k), c.a};
}
inline float Luma(const Color& c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

}  // namespace assetgen
