#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>

#include "tools/assetgen/Color.h"

namespace assetgen {
inline constexpr float kPi = std::numbers::pi_v<float>;
}

// Signed distances (negative inside) of the shapes the artists draw, in pixels, and the
// anti-aliased coverage that follows from them.
namespace assetgen::shapes {

inline float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

inline float Circle(float px, float py, float cx, float cy, float r) {
    return Length(px - cx, py - cy) - r;
}

// A rectangle centred at (cx, cy) with half sizes (hw, hh) and rounded corners of radius r.
inline float RoundRect(float px, float py, float cx, float cy, float hw, float hh, float r) {
    const float qx = std::abs(px - cx) - hw + r;
    const float qy = std::abs(py - cy) - hh + r;
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A stroke of half width w from (ax, ay) to (bx, by) with round caps.
inline float Segment(float px, float py, float ax, float ay, float bx, float by, float w) {
    const float pax = px - ax, pay = py - ay, bax = bx - ax, bay = by - ay;
    const float h = Clamp01((pax * bax + pay * bay) / (bax * bax + bay * bay));
    return Length(pax - bax * h, pay - bay * h) - w;
}

// A ring of radius r and half thickness w.
inline float Ring(float px, float py, float cx, float cy, float r, float w) {
    return std::abs(Length(px - cx, py - cy) - r) - w;
}

// A star with n points, outer radius ro, inner radius ri, one point straight up, its tips
// rounded by rounding pixels.
inline float Star(float px, float py, float cx, float cy, float ro, float ri, int n,
                  float rounding = 0) {
    const float pi = std::numbers::pi_v<float>;
    float x = px - cx, y = cy - py;
    float ang = std::atan2(x, y);
    const float seg = 2 * pi / n;
    ang = std::fmod(std::fmod(ang, seg) + seg, seg);
    if (ang > seg / 2)
        ang = seg - ang;
    const float rr = Length(x, y);
    x = rr * std::sin(ang);
    y = rr * std::cos(ang);
    // Distance to the edge from the tip (0, ro) to the inner corner.
    const float ex = ri * std::sin(seg / 2), ey = ri * std::cos(seg / 2);
    const float tx = 0, ty = ro - rounding;
    const float dx = ex - tx, dy = ey - ty;
    const float h = Clamp01(((x - tx) * dx + (y - ty) * dy) / (dx * dx + dy * dy));
    const float d = Length(x - tx - dx * h, y - ty - dy * h);
    const float side = (x - tx) * dy - (y - ty) * dx;  // negative outside
    return (side < 0 ? d : -d) - rounding;
}

// Any simple polygon given by its corners (x, y pairs), in order.
template <std::size_t N>
float Polygon(float px, float py, const float (&v)[N][2]) {
    float d = (px - v[0][0]) * (px - v[0][0]) + (py - v[0][1]) * (py - v[0][1]);
    float s = 1;
    for (std::size_t i = 0, j = N - 1; i < N; j = i, ++i) {
        const float ex = v[j][0] - v[i][0], ey = v[j][1] - v[i][1];
        const float wx = px - v[i][0], wy = py - v[i][1];
        const float h = Clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
        const float bx = wx - ex * h, by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
        const bool c1 = py >= v[i][1], c2 = py<v[j][1], c3 = ex * wy> ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
            s = -s;
    }
    return s * std::sqrt(d);
}

// Coverage of a pixel by a shape at distance d, softened over `soft` pixels.
inline float Cover(float d, float soft = 1) {
    return Clamp01(0.5f - d / soft);
}

}  // namespace assetgen::shapes
