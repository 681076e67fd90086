#pragma once

#include <cstdint>
#include <vector>

#include "tools/assetgen/Color.h"

namespace assetgen {

// A float RGBA picture (rows top first) that the artists paint into.
class Image {
public:
    Image() = default;
    Image(int width, int height, Color fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    Color& at(int x, int y) { return pixels_[std::size_t(y) * width_ + x]; }
    const Color& at(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }

    // Composites a colour over one pixel ("over" with straight alpha).
    void Over(int x, int y, const Color& c);
    // Calls f(px, py) at every pixel centre and composites what it returns over the pixel.
    template <class F>
    void Paint(F&& f) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const Color c = f(x + 0.5f, y + 0.5f);
                if (c.a > 0)
                    Over(x, y, c);
            }
    }
    // Replaces every pixel with f(px, py, current).
    template <class F>
    void Map(F&& f) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                at(x, y) = f(x + 0.5f, y + 0.5f, at(x, y));
    }

    // Bilinear sample at normalised coordinates (0,0 top-left, 1,1 bottom-right), edges clamped
    // or, across x, wrapped.
    Color Sample(float u, float v, bool wrapX = false) const;
    // Averages the source area each destination pixel covers.
    Image Resized(int width, int height) const;
    Image Blurred(float sigma) const;
    // Draws src scaled into the rectangle (x, y, w, h) of this image, over what is there.
    void Draw(const Image& src, float x, float y, float w, float h, float opacity = 1);
    // Multiplies every alpha by the mask's alpha (same size).
    void MaskBy(const Image& mask);
    // Gives fully transparent pixels the colour of their nearest visible neighbours, so that
    // filtering at run time does not pull dark fringes into the edges.
    void BleedEdges(int passes = 6);

    std::vector<std::uint8_t> ToRgba8() const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Color> pixels_;
};

}  // namespace assetgen
