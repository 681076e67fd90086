/*
 * Stores straight-alpha float pixels row by row and composites, samples, scales and blurs them.
 * Sample, Resized and Blurred weight colour by alpha while they sum and divide it out at the end,
 * so hidden colours do not leak into visible ones; sums of alpha up to 1e-6 count as transparent,
 * which also avoids dividing by zero. Draw builds on the rest: it may shrink with Resized, reads
 * with Sample and writes with Over. Colours may exceed 1 on the way; ToRgba8 clamps them at the
 * end.
 */
#include "tools/assetgen/Image.h"

#include <cmath>

namespace assetgen {

Image::Image(int width, int height, Color fill)
    : width_(width), height_(height), pixels_(std::size_t(width) * height, fill) {}

// Pixels outside the image are ignored, so callers may draw past the edges.
void Image::Over(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    Color& d = at(x, y);
    const float a = Clamp01(c.a);
    // Half over half: outA = 0.5 + 0.5 * 0.5 = 0.75, so the new colour weighs 0.5 / 0.75, two
    // thirds, and the old one third.
    const float outA = a + d.a * (1 - a);
    if (outA <= 0) {
        d = {c.r, c.g, c.b, 0};
        return;
    }
    const float k = d.a * (1 - a);
    d = {(c.r * a + d.r * k) / outA, (c.g * a + d.g * k) / outA, (c.b * a + d.b * k) / outA, outA};
}

Color Image::Sample(float u, float v, bool wrapX) const {
    // Texel centres lie at half steps: for width 4, u = 0.5 gives fx = 1.5, an even mix of texels
    // 1 and 2.
    const float fx = u * width_ - 0.5f;
    const float fy = v * height_ - 0.5f;
    // floor, not a plain cast: at the left edge fx can be -0.5, which must give x0 = -1 and tx =
    // 0.5.
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - x0;
    const float ty = fy - y0;
    auto px = [&](int x, int y) -> const Color& {
        if (wrapX) {
            // % keeps the sign, so -1 % 4 is -1 and needs the width added to become 3.
            x %= width_;
            if (x < 0)
                x += width_;
        } else {
            x = std::clamp(x, 0, width_ - 1);
        }
        return at(x, std::clamp(y, 0, height_ - 1));
    };
    // Interpolate premultiplied, so transparent texels do not tint their neighbours.
    Color acc{};
    const float w[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
    const Color* c[4] = {&px(x0, y0), &px(x0 + 1, y0), &px(x0, y0 + 1), &px(x0 + 1, y0 + 1)};
    for (int i = 0; i < 4; ++i) {
        const float wa = w[i] * c[i]->a;
        acc.r += c[i]->r * wa;
        acc.g += c[i]->g * wa;
        acc.b += c[i]->b * wa;
        acc.a += wa;
    }
    if (acc.a > 1e-6f) {
        acc.r /= acc.a;
        acc.g /= acc.a;
        acc.b /= acc.a;
    } else {
        acc = {c[0]->r, c[0]->g, c[0]->b, 0};
    }
    return acc;
}

Image Image::Resized(int width, int height) const {
    Image out(width, height);
    const float sx = float(width_) / width;
    const float sy = float(height_) / height;
    // Samples per side, at least one: shrinking 1000 to 300 is a ratio of 3.33 and takes 4.
    const int nx = std::max(1, static_cast<int>(std::ceil(sx)));
    const int ny = std::max(1, static_cast<int>(std::ceil(sy)));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Color acc{};
            for (int j = 0; j < ny; ++j)
                for (int i = 0; i < nx; ++i) {
                    const float u = (x + (i + 0.5f) / nx) / width;
                    const float v = (y + (j + 0.5f) / ny) / height;
                    const Color c = Sample(u, v);
                    acc.r += c.r * c.a;
                    acc.g += c.g * c.a;
                    acc.b += c.b * c.a;
                    acc.a += c.a;
                }
            const float n = float(nx * ny);
            // Colour is divided by the summed alpha, alpha by the sample count: one opaque sample
            // of four keeps its full colour at alpha 0.25.
            if (acc.a > 1e-6f)
                out.at(x, y) = {acc.r / acc.a, acc.g / acc.a, acc.b / acc.a, acc.a / n};
        }
    return out;
}

Image Image::Blurred(float sigma) const {
    if (sigma <= 0)
        return *this;
    // Three sigma either side holds nearly all the weight: sigma 2 gives radius 6 and 13 taps.
    const int radius = static_cast<int>(std::ceil(sigma * 3));
    std::vector<float> kernel(2 * radius + 1);
    float sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += kernel[i + radius] = std::exp(-0.5f * i * i / (sigma * sigma));
    // The cut-off kernel has to add up to 1, or flat areas would change in brightness and alpha.
    for (float& k : kernel)
        k /= sum;
    // Premultiplied passes, horizontal then vertical.
    std::vector<Color> a(pixels_.size()), b(pixels_.size());
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const Color& c = pixels_[i];
        a[i] = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
    }
    auto pass = [&](const std::vector<Color>& src, std::vector<Color>& dst, bool horizontal) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                Color acc{};
                for (int k = -radius; k <= radius; ++k) {
                    const int sx = horizontal ? std::clamp(x + k, 0, width_ - 1) : x;
                    const int sy = horizontal ? y : std::clamp(y + k, 0, height_ - 1);
                    const Color& c = src[std::size_t(sy) * width_ + sx];
                    const float w = kernel[k + radius];
                    acc.r += c.r * w;
                    acc.g += c.g * w;
                    acc.b += c.b * w;
                    acc.a += c.a * w;
                }
                dst[std::size_t(y) * width_ + x] = acc;
            }
    };
    // Two passes cost 26 reads a pixel for 13 taps where a square kernel would take 169. The
    // result ends in a; a pass cannot work in place, as it still reads neighbours.
    pass(a, b, true);
    pass(b, a, false);
    Image out(width_, height_);
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Color& c = a[i];
        out.pixels_[i] = c.a > 1e-6f ? Color{c.r / c.a, c.g / c.a, c.b / c.a, c.a} : Color{};
    }
    return out;
}

void Image::Draw(const Image& src, float x, float y, float w, float h, float opacity) {
    const int x0 = std::max(0, static_cast<int>(std::floor(x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(y)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(x + w)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(y + h)));
    // Shrinking by a lot: average first, so small copies stay smooth.
    const Image* s = &src;
    Image shrunk;
    if (src.width() > 2 * w || src.height() > 2 * h) {
        shrunk = src.Resized(std::max(1, static_cast<int>(std::lround(w))),
                             std::max(1, static_cast<int>(std::lround(h))));
        s = &shrunk;
    }
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
            const float u = (px + 0.5f - x) / w;
            const float v = (py + 0.5f - y) / h;
            // The range above is rounded outwards, so pixels whose centre lies outside the
            // rectangle are dropped here.
            if (u < 0 || v < 0 || u > 1 || v > 1)
                continue;
            Color c = s->Sample(u, v);
            c.a *= opacity;
            if (c.a > 0)
                Over(px, py, c);
        }
}

void Image::MaskBy(const Image& mask) {
    // Pixels are paired by index, so both images need the same width for rows to line up.
    for (std::size_t i = 0; i < pixels_.size() && i < mask.pixels_.size(); ++i)
        pixels_[i].a *= mask.pixels_[i].a;
}

void Image::BleedEdges(int passes) {
    std::vector<char> known(pixels_.size());
    for (std::size_t i = 0; i < pixels_.size(); ++i)
        known[i] = pixels_[i].a > 0;
    for (int p = 0; p < passes; ++p) {
        // New pixels are noted in a copy, so a pass reads just what was known when it began and
        // the colour grows one pixel evenly in all directions.
        std::vector<char> grown = known;
        bool changed = false;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const std::size_t i = std::size_t(y) * width_ + x;
                if (known[i])
                    continue;
                Color acc{};
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int sx = x + dx, sy = y + dy;
                        if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_)
                            continue;
                        const std::size_t j = std::size_t(sy) * width_ + sx;
                        if (!known[j])
                            continue;
                        acc.r += pixels_[j].r;
                        acc.g += pixels_[j].g;
                        acc.b += pixels_[j].b;
                        ++n;
                    }
                if (n == 0)
                    continue;
                // Alpha stays 0: the picture looks the same, and the colour matters just to
                // filtering.
                pixels_[i] = {acc.r / n, acc.g / n, acc.b / n, 0};
                grown[i] = 1;
                changed = true;
            }
        known.swap(grown);
        if (!changed)
            break;
    }
}

std::vector<std::uint8_t> Image::ToRgba8() const {
    std::vector<std::uint8_t> out(pixels_.size() * 4);
    // Clamped before scaling, as values outside 0 to 255 do not fit the byte; 0.5 becomes 128.
    auto q = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255)); };
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const Color& c = pixels_[i];
        out[i * 4 + 0] = q(c.r);
        out[i * 4 + 1] = q(c.g);
        out[i * 4 + 2] = q(c.b);
        out[i * 4 + 3] = q(c.a);
    }
    return out;
}

}  // namespace assetgen
