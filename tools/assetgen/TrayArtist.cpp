/*
 * Paints the tray art for each skin: an opaque back panel, an opaque frame, a mostly clear glass
 * pane, a shop icon and a gallery preview. The constructor turns the JSON description into sizes
 * and skins, and Run then paints the skins in parallel, each into its own slot. Back, Frame and
 * Front compute every pixel from its position, while Icon and Preview compose those results with
 * sphere pictures taken from SphereArtist. Gallery entries and the program icon follow on the
 * calling thread once all skins are painted.
 */
#include "tools/assetgen/TrayArtist.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <stdexcept>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Description.h"
#include "tools/assetgen/Gallery.h"
#include "tools/assetgen/Noise.h"
#include "tools/assetgen/Parallel.h"
#include "tools/assetgen/Shapes.h"
#include "tools/assetgen/SphereArtist.h"

namespace assetgen {

namespace {
using namespace shapes;

// How much of pattern covers the pixel, for a back panel of width w (the cell size follows it).
float PatternCover(const std::string& pattern, float x, float y, float w) {
    // Seven cells span the width whatever the resolution, so a 700 pixel panel gets 100 pixel
    // cells.
    const float s = w / 7.0f;  // cell
    const float cx = std::floor(x / s), cy = std::floor(y / s);
    // Position relative to the cell's centre, from -s/2 to s/2 on both axes.
    const float lx = x - (cx + 0.5f) * s, ly = y - (cy + 0.5f) * s;
    // The offset keeps the values positive for cells a little left of or above the origin, because
    // converting a negative float to an unsigned type is undefined.
    const auto ix = static_cast<std::uint32_t>(cx + 1000),
               iy = static_cast<std::uint32_t>(cy + 1000);
    if (pattern == "dots") {
        // Odd rows move by half a cell, which staggers the dots. The 10 * s below keeps fmod's
        // argument positive, since fmod returns a result with the sign of its first argument.
        const float shift = (static_cast<int>(cy) & 1) ? s * 0.5f : 0;
        const float qx = std::fmod(x + shift + 10 * s, s) - s * 0.5f;
        return Cover(Length(qx, ly) - s * 0.13f);
    }
    if (pattern == "stripes") {
        // t runs from 0 to 1 over one period of x + y, which makes the stripes diagonal. The band
        // within 0.17 of the middle is painted, 34% of the period, and the factor s * 0.9 turns
        // that fraction back into pixels for Cover.
        const float t = std::fmod((x + y) / (s * 0.9f) + 100, 1.0f);
        return Cover((std::abs(t - 0.5f) - 0.17f) * s * 0.9f);
    }
    if (pattern == "checks") {
        const bool on = (static_cast<int>(cx) + static_cast<int>(cy)) & 1;
        if (!on)
            return 0;
        return Cover(RoundRect(lx, ly, 0, 0, s * 0.5f, s * 0.5f, s * 0.08f)) * 0.7f;
    }
    if (pattern == "waves") {
        const float row = s * 0.8f;
        // The sine moves each row up and down by 0.16 of a cell and repeats every two cells, so
        // three and a half waves fit across the panel.
        const float wy = y + std::sin(x / s * kPi) * s * 0.16f;
        const float t = std::fmod(wy / row + 100, 1.0f);
        return Cover((std::abs(t - 0.5f) - 0.08f) * row);
    }
    if (pattern == "grid") {
        // gx and gy are distances from the cell's centre lines, so s/2 minus the larger one is the
        // distance to the nearest cell border. With s = 100 and x = 2, gx is 48, the border is 2
        // pixels away, and the pixel lies inside the 3 pixel half width of the line.
        const float gx = std::abs(std::fmod(x + 10 * s, s) - s * 0.5f);
        const float gy = std::abs(std::fmod(y + 10 * s, s) - s * 0.5f);
        return Cover(s * 0.5f - std::max(gx, gy) - s * 0.03f);
    }
    if (pattern == "diamonds") {
        const float shift = (static_cast<int>(cy) & 1) ? s * 0.5f : 0;
        const float qx = std::fmod(x + shift + 10 * s, s) - s * 0.5f;
        // The sum of the two offsets is constant along a diamond's edge; multiplying by 1/√2 makes
        // it a true perpendicular distance, so the edges soften over one pixel as on the other
        // shapes.
        return Cover((std::abs(qx) + std::abs(ly)) * 0.7071f - s * 0.14f);
    }
    // Scattered pieces: each cell holds one at a jittered place and size.
    const float jx = (Hash01(ix, iy, 1) - 0.5f) * s * 0.45f;
    // A piece shifts by at most 0.225 s and has a radius of at most 0.28 s, which together just
    // about reach the cell's border at 0.5 s. Neighbouring cells are not looked at, so larger
    // values would cut pieces off at the border. Each property uses its own seed to vary
    // independently.
    const float jy = (Hash01(ix, iy, 2) - 0.5f) * s * 0.45f;
    const float size = s * (0.14f + 0.14f * Hash01(ix, iy, 3));
    if (pattern == "stars") {
        // Leaves roughly a quarter of the cells empty, so the grid behind the scatter does not
        // show.
        if (Hash01(ix, iy, 4) < 0.25f)
            return 0;
        return Cover(Star(lx, ly, jx, jy, size, size * 0.45f, 5, size * 0.12f));
    }
    if (pattern == "bubbles") {
        if (Hash01(ix, iy, 4) < 0.2f)
            return 0;
        const float ring = Cover(Ring(lx, ly, jx, jy, size, s * 0.018f));
        const float fill = Cover(Circle(lx, ly, jx, jy, size)) * 0.25f;
        const float shine = Cover(Circle(lx, ly, jx - size * 0.4f, jy - size * 0.4f, size * 0.18f));
        // The strongest part wins instead of the sum, which keeps coverage within 1 where ring,
        // fill and shine overlap.
        return std::max({ring, fill, shine});
    }
    throw std::runtime_error("unknown pattern '" + pattern + "'");
}

// Shades a w by h panel as if lit from the upper left; x and y count from the panel's own corner.
// The edge strips add up where they meet, so the top-left corner is lightened by 0.58 and the
// bottom-right one darkened by 0.5.
Color Bevelled(const Color& base, float x, float y, float w, float h, float bevel) {
    Color c = Mix(Lighten(base, 0.16f), Darken(base, 0.14f), y / h);
    const float top = 1 - Smoothstep(0, bevel, y);
    const float left = 1 - Smoothstep(0, bevel, x);
    const float bottom = 1 - Smoothstep(0, bevel, h - y);
    const float right = 1 - Smoothstep(0, bevel, w - x);
    c = Lighten(c, 0.38f * top + 0.2f * left);
    c = Darken(c, 0.32f * bottom + 0.18f * right);
    return c;
}
}  // namespace

TrayArtist::TrayArtist(const nlohmann::json& d) {
    backW_ = Description::IntAt(d.at("back"), "width", 16, 4096);
    backH_ = Description::IntAt(d.at("back"), "height", 16, 4096);
    frameW_ = Description::IntAt(d.at("frame"), "width", 16, 4096);
    frameH_ = Description::IntAt(d.at("frame"), "height", 16, 4096);
    frontW_ = Description::IntAt(d.at("front"), "width", 16, 4096);
    frontH_ = Description::IntAt(d.at("front"), "height", 16, 4096);
    iconSize_ = Description::IntAt(d.at("icon"), "size", 32, 1024);
    appIconSkin_ = Description::IntAt(d.at("app_icon"), "skin", 0, 999);
    appIconSize_ = Description::IntAt(d.at("app_icon"), "size", 32, 1024);
    for (const auto& j : Description::ArrayAt(d.at("app_icon"), "menu_sizes")) {
        // The type is tested first, so get<int> runs only on whole numbers and a bad entry is
        // reported with this message.
        if (!j.is_number_integer() || j.get<int>() < 16 || j.get<int>() > 1024)
            throw std::runtime_error("app_icon: menu_sizes are whole numbers from 16 to 1024");
        menuIconSizes_.push_back(j.get<int>());
    }
    for (const auto& j : Description::ArrayAt(d, "skins")) {
        Skin s;
        s.id = Description::IntAt(j, "id", 0, 999);
        s.name = Description::StringOr(j, "name", "Skin " + std::to_string(s.id));
        const auto& back = Description::ArrayAt(j, "back");
        // The size must be checked before the elements are touched, because indexing a const JSON
        // array past its end is undefined.
        if (back.size() != 2 || !back[0].is_string() || !back[1].is_string())
            throw std::runtime_error("skin " + std::to_string(s.id) + ": 'back' takes two colours");
        s.top = Color::Hex(back[0].get<std::string>());
        s.bottom = Color::Hex(back[1].get<std::string>());
        s.pattern = Description::StringAt(j, "pattern");
        s.patternColor = Description::ColorAt(j, "pattern_color");
        s.frame = Description::ColorAt(j, "frame");
        s.glass = Description::ColorAt(j, "glass");
        // Called only for its exception; the coverage is discarded. Otherwise a bad name would
        // surface only once Back paints the skin.
        PatternCover(s.pattern, 0, 0, 100);  // an unknown pattern stops here, named
        skins_.push_back(s);
    }
}

Image TrayArtist::Back(const Skin& s) const {
    const float w = float(backW_), h = float(backH_);
    // The top colour alone decides: a dark panel gets a weaker glow but a stronger pattern, a
    // light one the reverse.
    const bool dark = Luma(s.top) < 0.45f;
    Image img(backW_, backH_);
    img.Map([&](float x, float y, Color) {
        Color c = Mix(s.top, s.bottom, Smoothstep(0, 1, y / h));
        // A soft glow behind the middle, where the spheres pile up.
        const float gx = (x / w - 0.5f) * 1.6f, gy = (y / h - 0.55f) * 1.2f;
        c = Lighten(c, (dark ? 0.08f : 0.22f) * std::exp(-(gx * gx + gy * gy) * 2.5f));
        const float p = PatternCover(s.pattern, x, y, w);
        c = Mix(c, s.patternColor, p * (dark ? 0.55f : 0.38f));
        // The box's inner corners lie in shade.
        const float e = std::min({x, y, w - x, h - y});
        c = Darken(c, 0.16f * (1 - Smoothstep(0, w * 0.12f, e)));
        c.a = 1;
        return c;
    });
    return img;
}

Image TrayArtist::Frame(const Skin& s) const {
    const float w = float(frameW_), h = float(frameH_);
    Image img(frameW_, frameH_);
    img.Map([&](float x, float y, Color) {
        Color c = Bevelled(s.frame, x, y, w, h, w * 0.11f);
        // A glossy band near the top, and a faint grain so large faces are not flat.
        const float band = Smoothstep(0.16f, 0.22f, y / h) * (1 - Smoothstep(0.3f, 0.42f, y / h));
        // The band is at full strength from 22% to 30% of the height and has faded out at 16% and
        // 42%.
        c = Lighten(c, 0.2f * band);
        const float grain =
            (Hash01(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 7) - 0.5f) *
            0.03f;
        // Grain changes the brightness by at most 1.5% either way, and being hashed from the pixel
        // position it comes out the same on every run.
        c = Scaled(c, 1 + grain);
        c.a = 1;
        return c;
    });
    return img;
}

// Each effect adds to one opacity. The colour moves towards the shine twice as fast as the opacity
// grows, so it is fully shine coloured once the sum reaches 0.5.
Image TrayArtist::Front(const Skin& s) const {
    const float w = float(frontW_), h = float(frontH_);
    const Color shine = Lighten(s.glass, 0.7f);
    const Color edge = Darken(s.glass, 0.45f);
    Image img(frontW_, frontH_);
    img.Map([&](float x, float y, Color) {
        // Mostly clear: a faint tint, brighter towards the edges where glass catches light.
        float a = 0.05f + 0.05f * (1 - y / h);
        const float e = std::min({x, y, w - x, h - y});
        a += 0.28f * (1 - Smoothstep(0, w * 0.045f, e));
        const float bright =
            0.4f * (1 - Smoothstep(w * 0.003f, w * 0.01f, std::abs(e - w * 0.012f)));
        // Two diagonal streaks across the upper left, fading downwards.
        const float t = (x + y * 0.6f) / w;
        // Streaks follow lines of constant x + 0.6 y and are gone below 85% of the height.
        const float fade = 1 - Smoothstep(0.25f, 0.85f, y / h);
        const float streaks = 0.26f * fade * (1 - Smoothstep(0.04f, 0.07f, std::abs(t - 0.36f))) +
                              0.18f * fade * (1 - Smoothstep(0.012f, 0.024f, std::abs(t - 0.50f)));
        // A soft shine in the top-left corner.
        const float cx = x / w - 0.12f, cy = y / h - 0.06f;
        const float corner = 0.16f * std::exp(-(cx * cx * 18 + cy * cy * 60));
        Color c = Mix(s.glass, shine, Clamp01((a + bright + streaks + corner) * 2))
                      .WithAlpha(Clamp01(a + bright + streaks + corner));
        // The pane's thickness shows as a thin darker line just inside the bright edge, which
        // is what tells glass apart from a light panel behind it.
        const float rim = 1 - Smoothstep(w * 0.002f, w * 0.006f, std::abs(e - w * 0.026f));
        // The line's target opacity is at least 0.3, so it stays visible where the pane is almost
        // clear, and it is never below the pane's own.
        if (rim > 0)
            c = Mix(c, edge.WithAlpha(std::max(c.a, 0.3f)), rim * 0.8f);
        return c;
    });
    return img;
}

// Ball positions are centres given as parts of the window, and a scale of 1 means 27% of the
// icon's side. The window is composed as a separate square image first, then sampled through a
// rounded rectangle, which clips balls that reach over its edge.
Image TrayArtist::Icon(const Skin& s, const Image& back, const SphereArtist& spheres,
                       std::span<const Ball> balls, int size) const {
    const float n = float(size);
    // The margin and the slightly raised centre leave room for the shadow. At size 200 the tile
    // ends at 187.6, the shadow drops 5 pixels to 192.6, and its soft edge ends at 198.6, still
    // inside the image.
    const float m = n * 0.05f;                         // margin for the shadow
    const float hw = n * 0.5f - m, hh = n * 0.5f - m;  // tile half size
    const float cx = n * 0.5f, cy = n * 0.5f - n * 0.012f;
    const float radius = n * 0.16f;
    const float border = n * 0.085f;
    Image img(size, size);
    // Shadow, then the frame of the tile.
    img.Paint([&](float x, float y) {
        const float d = RoundRect(x, y, cx, cy + n * 0.025f, hw, hh, radius);
        return Color{0.1f, 0.08f, 0.2f, 0.3f * (1 - Smoothstep(-n * 0.02f, n * 0.03f, d))};
    });
    img.Paint([&](float x, float y) {
        const float d = RoundRect(x, y, cx, cy, hw, hh, radius);
        // Shifted so that the bevel starts at the tile's corner and not at the image's.
        Color c = Bevelled(s.frame, x - (cx - hw), y - (cy - hh), 2 * hw, 2 * hh, border * 0.6f);
        return c.WithAlpha(Cover(d));
    });
    // The window onto the back panel.
    const float wx0 = cx - hw + border, wy0 = cy - hh + border;
    const float ww = 2 * (hw - border), wh = 2 * (hh - border);
    Image window(static_cast<int>(ww), static_cast<int>(wh));
    window.Draw(back, 0, 0, ww, wh);
    const float pic = n * 0.27f;
    for (const Ball& b : balls) {
        const float side = pic * b.scale;
        // Asked for at twice the drawn size, so that Draw shrinks it. SphereArtist keeps pictures
        // by number and size, so skins painted at the same time share one.
        const Image p = spheres.Picture(b.number, static_cast<int>(side * 2));
        window.Draw(p, b.x * ww - side / 2, b.y * wh - side / 2, side, side);
    }
    img.Paint([&](float x, float y) {
        const float d = RoundRect(x, y, cx, cy, hw - border, hh - border, radius * 0.55f);
        Color c = window.Sample((x - wx0) / ww, (y - wy0) / wh);
        // The glass: a diagonal streak over the window.
        const float t = ((x - wx0) + (y - wy0) * 0.6f) / ww;
        const float streak = 1 - Smoothstep(0.05f, 0.09f, std::abs(t - 0.33f));
        c = Lighten(c, 0.45f * streak);
        // The frame's inner lip throws a thin shade onto the window.
        c = Darken(c, 0.25f * (1 - Smoothstep(-n * 0.03f, 0, d)));
        // Reaches full strength at the window's edge, where d is 0, and fades out 3% of the icon's
        // size further in.
        return c.WithAlpha(Cover(d));
    });
    img.BleedEdges();
    return img;
}

Image TrayArtist::Preview(const Image& back, const Image& frame, const Image& front,
                          const SphereArtist& spheres) const {
    // Roughly what the game shows: the back, a pile of spheres, the frame on three sides and
    // the glass over everything. Sphere sizes follow the tray (art size / 453 of its width).
    const int w = 320, h = 440;
    // Thickness of the frame's bars. The image is taller by this much to hold the floor bar below
    // the panel.
    const float bar = 18;
    Image img(w, h + static_cast<int>(bar));
    img.Draw(back, 0, 0, float(w), float(h));
    // Scales only the art sizes; the positions below are already in preview pixels. Sphere 128
    // with art 138 becomes about 97 pixels wide, so a centre 49 above the floor lets it rest
    // there.
    const float k = w / 453.0f;
    // Centres in pixels: across from the left, up from the floor, as a pile might settle.
    const struct {
        int number;
        float art, x, up;
    } pile[] = {{128, 138, 67, 49},   {16, 76, 143, 27}, {64, 104, 207, 37}, {2, 60, 265, 21},
                {256, 154, 150, 104}, {32, 88, 48, 128}, {8, 66, 252, 86},   {4, 66, 160, 390}};
    for (const auto& b : pile) {
        const float size = b.art * k;
        img.Draw(spheres.Picture(b.number, static_cast<int>(size * 2)), b.x - size / 2,
                 h - b.up - size / 2, size, size);
    }
    // The glass goes over the spheres and the bars over the glass, with the floor bar last so that
    // it covers the lower ends of the side bars.
    img.Draw(front, 0, 0, float(w), float(h));
    img.Draw(frame, 0, 0, bar, float(h) + bar);
    img.Draw(frame, w - bar, 0, bar, float(h) + bar);
    img.Draw(frame, 0, float(h), float(w), bar);
    return img;
}

// SphereArtist::Run must have finished first: Picture throws for a number whose texture is not
// there yet. The description therefore needs a style for each sphere used in the icons and the
// preview.
void TrayArtist::Run(AssetWriter& out, Gallery& gallery, const SphereArtist& spheres) {
    struct Made {
        Image back, frame, front, icon, preview;
    };
    // Sized before the threads start, so each call writes its own element without a lock and
    // nothing moves in memory.
    std::vector<Made> made(skins_.size());
    ParallelFor(static_cast<int>(skins_.size()), [&](int i) {
        const Skin& s = skins_[i];
        Made& m = made[i];
        m.back = Back(s);
        m.frame = Frame(s);
        m.front = Front(s);
        // Three small spheres in the tray, as the shop shows a skin.
        static constexpr Ball kShopBalls[] = {
            {8, 0.27f, 0.76f, 1.05f}, {2, 0.72f, 0.80f, 0.8f}, {4, 0.55f, 0.36f, 0.7f}};
        m.icon = Icon(s, m.back, spheres, kShopBalls, iconSize_);
        m.preview = Preview(m.back, m.frame, m.front, spheres);
        const std::string dir = "Textures/Skin/" + std::to_string(s.id) + "/";
        // Runs on several threads at once, so AssetWriter::Png has to cope with concurrent calls.
        out.Png(dir + "di.png", m.back);
        out.Png(dir + "kuang.png", m.frame);
        out.Png(dir + "mian.png", m.front);
        out.Png("Sprites/Shop/skin_" + std::to_string(s.id) + ".png", m.icon);
    });
    // Added after the parallel part, so the gallery lists skins in the description's order and not
    // in the order they were finished.
    for (std::size_t i = 0; i < skins_.size(); ++i) {
        const std::string label = std::to_string(skins_[i].id) + " " + skins_[i].name;
        gallery.Add("Trays", label, made[i].preview, 300, Color::Hex("#FFFFFF"));
    }
    for (std::size_t i = 0; i < skins_.size(); ++i) {
        const std::string id = std::to_string(skins_[i].id);
        gallery.Add("Skin textures", id + " di", made[i].back, 150);
        gallery.Add("Skin textures", "kuang", made[i].frame, 70);
        gallery.Add("Skin textures", "mian", made[i].front, 150, Color::Hex("#6A5C8F"));
    }
    for (std::size_t i = 0; i < skins_.size(); ++i)
        gallery.Add("Shop icons", "skin_" + std::to_string(skins_[i].id), made[i].icon, 128);

    // The program's icon for desktop menus: a big 2048 resting on two small spheres.
    static constexpr Ball kAppBalls[] = {
        {4, 0.22f, 0.84f, 0.9f}, {16, 0.77f, 0.81f, 1.05f}, {2048, 0.5f, 0.37f, 2.0f}};
    // The first skin with the wanted id ends the method, so the throw at the end is reached only
    // when none matches, by which time the skins' own files have been written.
    for (std::size_t i = 0; i < skins_.size(); ++i) {
        if (skins_[i].id != appIconSkin_)
            continue;
        const Image icon = Icon(skins_[i], made[i].back, spheres, kAppBalls, appIconSize_);
        out.Png("Icon/orbfuse.png", icon);
        gallery.Add("Program icon", "orbfuse", icon, 128);
        // The desktop's sizes, shrunk from one drawn at the largest so that every size shows the
        // same picture.
        if (menuIconSizes_.empty())
            return;
        // Needs the empty check above, since max_element on an empty range returns end, which must
        // not be dereferenced.
        const int largest = *std::max_element(menuIconSizes_.begin(), menuIconSizes_.end());
        const Image big = Icon(skins_[i], made[i].back, spheres, kAppBalls, largest);
        for (int size : menuIconSizes_) {
            const std::string n = std::to_string(size);
            out.Png("Icon/hicolor/" + n + "x" + n + "/apps/orbfuse.png",
                    size == largest ? big : big.Resized(size, size));
        }
        return;
    }
    throw std::runtime_error("app_icon: no skin " + std::to_string(appIconSkin_));
}

}  // namespace assetgen
