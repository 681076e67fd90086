#pragma once

#include "tools/assetgen/Image.h"
#include "tools/assetgen/Shapes.h"

namespace assetgen {

// The house look of interface art: a shape with a soft drop shadow, a darker outline of its
// own hue, a top-to-bottom gradient and a glossy cap. sdf(x, y) gives the shape's signed
// distance in pixels; `size` is the scale of the picture (its smaller side).
struct StickerLook {
    float outline = 0.045f;  // outline width, part of size
    float shadow = 0.035f;   // drop of the shadow, part of size
    bool gloss = true;
    float gradient = 0.16f;
};

template <class Sdf>
void Sticker(Image& img, Sdf&& sdf, const Color& color, float size, const StickerLook& look = {}) {
    const float ow = size * look.outline;
    const float drop = size * look.shadow;
    float top = 1e9f, bottom = -1e9f;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); x += 2)
            if (sdf(x + 0.5f, y + 0.5f) < 0) {
                top = std::min(top, float(y));
                bottom = std::max(bottom, float(y));
            }
    const float span = std::max(1.0f, bottom - top);
    if (look.shadow > 0)
        img.Paint([&](float x, float y) {
            const float d = sdf(x, y - drop) - ow;
            return Color{0.12f, 0.08f, 0.22f,
                         0.28f * (1 - Smoothstep(-size * 0.02f, size * 0.03f, d))};
        });
    if (look.outline > 0)
        img.Paint([&](float x, float y) {
            return Darken(color, 0.5f).WithAlpha(shapes::Cover(sdf(x, y) - ow));
        });
    img.Paint([&](float x, float y) {
        const float t = Clamp01((y - top) / span);
        Color c = Mix(Lighten(color, look.gradient), Darken(color, look.gradient), t);
        if (look.gloss) {
            // A cap of light on the upper part, kept inside the edge.
            const float inset = sdf(x, y) + size * 0.06f;
            const float cap = (1 - Smoothstep(0.32f, 0.5f, t)) * shapes::Cover(inset, size * 0.03f);
            c = Lighten(c, 0.3f * cap);
        }
        return c.WithAlpha(shapes::Cover(sdf(x, y)));
    });
}

// A flat glyph (for the white symbols on round buttons) with a faint shadow below.
template <class Sdf>
void Glyph(Image& img, Sdf&& sdf, const Color& color, float size, const Color& shade) {
    img.Paint([&](float x, float y) {
        return shade.WithAlpha(0.35f * shapes::Cover(sdf(x, y - size * 0.025f), size * 0.02f));
    });
    img.Paint([&](float x, float y) { return color.WithAlpha(shapes::Cover(sdf(x, y))); });
}

}  // namespace assetgen
