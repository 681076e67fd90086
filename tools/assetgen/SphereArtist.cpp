#include "tools/assetgen/SphereArtist.h"

#include <cmath>
#include <stdexcept>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Description.h"
#include "tools/assetgen/Font.h"
#include "tools/assetgen/Gallery.h"
#include "tools/assetgen/Parallel.h"
#include "tools/assetgen/Shapes.h"

namespace assetgen {

namespace {
constexpr int kDecalSize = 512;  // the front view, covering -1 … 1 on both axes

// The decal is drawn in front-view units: x right, y up, the sphere's outline the unit circle.
struct Frame {
    float toPx(float u) const { return (u + 1) * 0.5f * kDecalSize; }
    float toPy(float v) const { return (1 - v) * 0.5f * kDecalSize; }
};
}  // namespace

SphereArtist::SphereArtist(const nlohmann::json& d) {
    font_ = Description::StringOr(d, "font", "DejaVu Sans:bold");
    const auto& tex = d.at("texture");
    textureWidth_ = Description::IntAt(tex, "width", 16, 4096);
    textureHeight_ = Description::IntAt(tex, "height", 8, 2048);
    pictureSize_ = Description::IntAt(d.at("picture"), "size", 16, 1024);
    for (const auto& n : Description::ArrayAt(d, "next"))
        next_.push_back(n.get<int>());
    for (const auto& s : Description::ArrayAt(d, "spheres")) {
        Style st;
        st.number = Description::IntAt(s, "number", 1, 1 << 30);
        st.color = Description::ColorAt(s, "color");
        st.accent = Description::ColorOr(s, "accent", Darken(st.color, 0.18f));
        st.ink = Description::ColorOr(s, "ink", Color::Hex("#FFFFFF"));
        st.outline = Description::ColorOr(s, "outline", Darken(st.color, 0.55f));
        styles_.push_back(st);
    }
    for (int n : next_) {
        bool known = false;
        for (const Style& s : styles_)
            known |= s.number == n;
        if (!known)
            throw std::runtime_error("next sphere " + std::to_string(n) + " has no style");
    }
}

std::vector<int> SphereArtist::numbers() const {
    std::vector<int> out;
    for (const Style& s : styles_)
        out.push_back(s.number);
    return out;
}

Image SphereArtist::Decal(const Style& style) const {
    const Image& glyphs = glyphs_.at(style.number);

    // Every number stands equally tall; long ones are first condensed a little, then shrunk,
    // so that they stay inside the flat middle of the ball.
    const float maxH = 0.84f, maxW = 1.38f;
    float sy = maxH / glyphs.height();
    float sx = sy;
    if (glyphs.width() * sx > maxW)
        sx = std::max(sx * 0.80f, maxW / glyphs.width());
    if (glyphs.width() * sx > maxW) {
        const float k = maxW / (glyphs.width() * sx);
        sx *= k;
        sy *= k;
    }
    const Frame f;
    const float w = glyphs.width() * sx * 0.5f * kDecalSize;
    const float h = glyphs.height() * sy * 0.5f * kDecalSize;
    const float x0 = f.toPx(0) - w / 2, y0 = f.toPy(0.02f) - h / 2;

    Image ink(kDecalSize, kDecalSize, Color{1, 1, 1, 0});
    ink.Draw(glyphs, x0, y0, w, h);
    // A rounded outline grown from the ink, and a soft shadow under both.
    const float grow = kDecalSize * 0.028f;
    // Grown and softened at half size: the result is smooth anyway, and it is four times cheaper.
    Image outline = ink.Resized(kDecalSize / 2, kDecalSize / 2).Blurred(grow * 0.3f);
    outline.Map([](float, float, Color c) {
        return Color{1, 1, 1, Smoothstep(0.03f, 0.22f, c.a)};
    });
    Image shadow = outline.Blurred(kDecalSize * 0.006f);

    Image decal(kDecalSize, kDecalSize);
    const float drop = kDecalSize * 0.022f;
    decal.Paint([&](float px, float py) {
        const Color s = shadow.Sample(px / kDecalSize, (py - drop) / kDecalSize);
        return Darken(style.color, 0.8f).WithAlpha(s.a * 0.45f);
    });
    decal.Paint([&](float px, float py) {
        return style.outline.WithAlpha(outline.Sample(px / kDecalSize, py / kDecalSize).a);
    });
    decal.Paint([&](float px, float py) {
        // The ink is a touch warmer at the bottom, as if lit from above.
        const float t = Clamp01((py - y0) / std::max(1.0f, h));
        const Color c = Mix(style.ink, Mix(style.ink, style.color, 0.22f), t * t);
        return c.WithAlpha(ink.Sample(px / kDecalSize, py / kDecalSize).a);
    });
    return decal;
}

Image SphereArtist::Texture(const Style& style) const {
    const Image decal = Decal(style);
    Image tex(textureWidth_, textureHeight_);
    const int ss = 3;  // samples per texel edge: the decal is finer than the texture
    tex.Map([&](float px, float py, Color) {
        Color acc{};
        for (int j = 0; j < ss; ++j)
            for (int i = 0; i < ss; ++i) {
                const float u = (px - 0.5f + (i + 0.5f) / ss) / textureWidth_;
                const float v = (py - 0.5f + (j + 0.5f) / ss) / textureHeight_;
                const float lon = (u - 0.5f) * 2 * kPi;
                const float lat = (0.5f - v) * kPi;
                const float x = std::cos(lat) * std::sin(lon);
                const float y = std::sin(lat);
                const float z = std::cos(lat) * std::cos(lon);
                // Body: the colour, lighter towards the top and the accent towards the bottom,
                // with a faint brighter cap where the light falls.
                Color c =
                    Mix(Lighten(style.color, 0.16f), style.accent, Smoothstep(0.6f, -0.9f, y));
                const float cap = Smoothstep(0.55f, 1.0f, y * 0.8f + z * 0.35f - x * 0.2f);
                c = Lighten(c, 0.18f * cap);
                c.a = 1;
                // The number, front and back.
                const float dx = z >= 0 ? x : -x;
                const Color d = decal.Sample((dx + 1) * 0.5f, (1 - y) * 0.5f);
                const float fade = Smoothstep(0.05f, 0.25f, std::abs(z));
                Color out = Mix(c, Color{d.r, d.g, d.b, 1}, d.a * fade);
                acc.r += out.r;
                acc.g += out.g;
                acc.b += out.b;
            }
        const float n = float(ss * ss);
        return Color{acc.r / n, acc.g / n, acc.b / n, 1};
    });
    return tex;
}

Image SphereArtist::Picture(int number, int size) const {
    // The first caller of a picture draws it; others asking meanwhile wait for that one.
    std::promise<Image> promise;
    std::shared_future<Image> picture;
    bool mine = false;
    {
        std::lock_guard lock(pictureMutex_);
        auto [it, added] = pictures_.try_emplace({number, size});
        if (added)
            it->second = promise.get_future().share();
        picture = it->second;
        mine = added;
    }
    if (mine) {
        try {
            promise.set_value(DrawPicture(number, size));
        } catch (...) {
            promise.set_exception(std::current_exception());
        }
    }
    return picture.get();
}

Image SphereArtist::DrawPicture(int number, int size) const {
    auto it = textures_.find(number);
    if (it == textures_.end())
        throw std::runtime_error("no sphere " + std::to_string(number));
    const Image& tex = it->second;
    Image pic(size, size);
    const float r = size * 0.5f - 1.0f;
    const float c = size * 0.5f;
    // Light from the upper left and in front; a little sky fill from above.
    const float lx = -0.45f, ly = 0.6f, lz = 0.66f;
    const int ss = 3;
    pic.Map([&](float px, float py, Color) {
        Color acc{};
        float cover = 0;
        for (int j = 0; j < ss; ++j)
            for (int i = 0; i < ss; ++i) {
                const float nx = (px - 0.5f + (i + 0.5f) / ss - c) / r;
                const float ny = (c - (py - 0.5f + (j + 0.5f) / ss)) / r;
                const float rr = nx * nx + ny * ny;
                if (rr > 1)
                    continue;
                const float nz = std::sqrt(1 - rr);
                const float lat = std::asin(std::clamp(ny, -1.0f, 1.0f));
                const float lon = std::atan2(nx, nz);
                Color t = tex.Sample(0.5f + lon / (2 * kPi), 0.5f - lat / kPi, true);
                const float diffuse = std::max(0.0f, nx * lx + ny * ly + nz * lz);
                const float light = 0.80f + 0.28f * diffuse + 0.04f * ny;
                // Blinn highlight, soft and broad, plus a faint rim that separates the ball
                // from a background of the same colour.
                const float hx = lx, hy = ly, hz = lz + 1;
                const float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
                const float nh = std::max(0.0f, (nx * hx + ny * hy + nz * hz) / hl);
                const float specular = std::pow(nh, 36.0f) * 0.6f + std::pow(nh, 6.0f) * 0.08f;
                const float rim = std::pow(1 - nz, 2.5f);
                Color s = Scaled(t, light);
                s = Mix(s, Darken(t, 0.4f), rim * 0.3f);
                s = Lighten(s, specular);
                acc.r += s.r;
                acc.g += s.g;
                acc.b += s.b;
                cover += 1;
            }
        if (cover == 0)
            return Color{};
        return Color{acc.r / cover, acc.g / cover, acc.b / cover, cover / (ss * ss)};
    });
    pic.BleedEdges();
    return pic;
}

void SphereArtist::Run(AssetWriter& out, Gallery& gallery) {
    // Text is drawn on this thread only; the painting runs in parallel.
    const Font font(font_, 240);
    for (const Style& s : styles_)
        glyphs_[s.number] = font.Render(std::to_string(s.number));
    std::vector<Image> textures(styles_.size());
    ParallelFor(static_cast<int>(styles_.size()), [&](int i) {
        textures[i] = Texture(styles_[i]);
        out.Png("Textures/Sphere/" + std::to_string(styles_[i].number) + ".png", textures[i]);
    });
    for (std::size_t i = 0; i < styles_.size(); ++i)
        textures_[styles_[i].number] = std::move(textures[i]);
    std::vector<Image> previews(styles_.size());
    ParallelFor(static_cast<int>(styles_.size()),
                [&](int i) { previews[i] = Picture(styles_[i].number, 200); });
    for (std::size_t i = 0; i < styles_.size(); ++i)
        gallery.Add("Spheres", std::to_string(styles_[i].number), previews[i], 128,
                    Color::Hex("#FFFFFF"));
    for (const Style& s : styles_)
        gallery.Add("Sphere textures", std::to_string(s.number), textures_[s.number], 128);
    for (int n : next_) {
        Image pic = Picture(n, pictureSize_);
        out.Png("Sprites/NexPhereImg/" + std::to_string(n) + ".png", pic);
        gallery.Add("Next sphere", std::to_string(n), pic, pictureSize_);
    }
}

}  // namespace assetgen
