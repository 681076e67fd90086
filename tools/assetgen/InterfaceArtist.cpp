/*
 * Turns the "interface", "props" and "effects" lists of a JSON description into finished sprite
 * images. The constructor checks every entry and stores it as a piece; Draw then paints one piece
 * from signed distance functions, which are negative inside a shape, picking the recipe by the
 * piece's kind. Run draws the pieces in parallel and hands each PNG to the AssetWriter, then goes
 * through them again in order for the sprite metadata and the gallery. Pieces do not change after
 * construction, so the parallel Draw calls share only read-only state.
 */
#include "tools/assetgen/InterfaceArtist.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Description.h"
#include "tools/assetgen/Gallery.h"
#include "tools/assetgen/Parallel.h"
#include "tools/assetgen/Shapes.h"
#include "tools/assetgen/Sticker.h"

namespace assetgen {

namespace {
using namespace shapes;
const Color kWhite{1, 1, 1, 1};

// Ring from angle a0 to a1 (radians, 0 = right, growing clockwise on screen), round ends.
float Arc(float x, float y, float r, float w, float a0, float a1) {
    // atan2 gives an angle from -pi to pi, while a0 and a1 may run past pi. The lambda therefore
    // lifts its own copy of the angle by full turns until it reaches a0 before comparing with a1.
    // With a0 = -1.35 and a1 = 3.9, an angle of -2.5 becomes 3.78 and is inside, while -2 becomes
    // 4.28 and is not. It only ever adds turns, so a0 should not lie below -pi.
    float a = std::atan2(y, x);
    auto inside = [&](float t) {
        while (t < a0)
            t += 2 * kPi;
        return t <= a1;
    };
    // Within the sweep the nearest point of the centre line is straight along the radius, so w is
    // half the stroke's thickness.
    if (inside(a))
        return std::abs(Length(x, y) - r) - w;
    // Outside the sweep the nearest point is one of the two end points, and the distance to them
    // makes the round ends.
    const float d0 = Length(x - r * std::cos(a0), y - r * std::sin(a0));
    const float d1 = Length(x - r * std::cos(a1), y - r * std::sin(a1));
    return std::min(d0, d1) - w;
}

// Signed distance to a cogwheel: r is the radius in the gaps, r + tooth at the tips, and hole the
// radius of the bore. The teeth count must be whole, or the outline would jump where atan2 wraps
// from pi to -pi.
float Gear(float x, float y, float r, float teeth, float tooth, float hole) {
    const float a = std::atan2(y, x);
    // Squashes the cosine into flat tips and gaps with short flanks between them; a plain cosine
    // would give a wavy flower.
    const float wave = Smoothstep(-0.25f, 0.25f, std::cos(a * teeth));
    // On the flanks the radius changes with the angle, so the radial difference overstates the
    // true distance. The 0.85 scales it down to make up for part of that.
    const float body = (Length(x, y) - (r + tooth * wave)) * 0.85f;
    // Taking the maximum with the negated hole distance cuts the bore out of the body.
    return std::max(body, -(Length(x, y) - hole));
}

// Paints a shape given as a pixel distance function in one flat colour. The coverage replaces the
// colour's own alpha rather than multiplying it.
template <class Sdf>
void Fill(Image& img, Sdf sdf, const Color& c) {
    img.Paint([&](float x, float y) { return c.WithAlpha(Cover(sdf(x, y))); });
}

}  // namespace

// These names must match the branches in Draw one for one. The constructor rejects a kind missing
// here, and a kind listed here without a branch would come out as an empty image.
const std::vector<std::string>& InterfaceArtist::Kinds() {
    static const std::vector<std::string> kinds = {
        "button",    "panel",      "bar",      "coin", "star",   "close", "lock",
        "video",     "restart",    "settings", "shop", "music",  "sound", "vibrate",
        "toggle_on", "toggle_off", "select",   "halo", "circle", "solid", "bomb",
        "needle",    "particle",   "sparkle",  "ring"};
    return kinds;
}

// Reads the three groups in a fixed order, which is also the order of the pieces in the gallery.
// The first bad entry throws, so an InterfaceArtist exists only when the whole description has
// passed.
InterfaceArtist::InterfaceArtist(const nlohmann::json& d) {
    const struct {
        const char* key;
        const char* folder;
        const char* section;
    } groups[] = {{"interface", "Sprites/UI/", "Interface"},
                  {"props", "Sprites/Prop/", "Props"},
                  {"effects", "Textures/Effect/", "Effects"}};
    for (const auto& g : groups) {
        for (const auto& j : Description::ArrayAt(d, g.key)) {
            Piece p;
            p.folder = g.folder;
            p.section = g.section;
            p.name = Description::StringAt(j, "name");
            p.kind = Description::StringAt(j, "kind");
            if (std::find(Kinds().begin(), Kinds().end(), p.kind) == Kinds().end())
                throw std::runtime_error(p.name + ": unknown kind '" + p.kind + "'");
            const auto& size = Description::ArrayAt(j, "size");
            // The order of the tests matters: the count comes before the indexing and the integer
            // checks before get, so a fraction such as 64.5 is refused instead of being cut to 64.
            if (size.size() != 2 || !size[0].is_number_integer() || !size[1].is_number_integer() ||
                size[0].get<int>() < 4 || size[1].get<int>() < 4 || size[0].get<int>() > 2048 ||
                size[1].get<int>() > 2048)
                throw std::runtime_error(p.name + ": 'size' takes a width and a height, 4 to 2048");
            p.width = size[0].get<int>();
            p.height = size[1].get<int>();
            p.color = Description::ColorOr(j, "color", kWhite);
            // Needs the colour to be read first, as the default accent is derived from it. A white
            // piece without an accent gets about (0.81, 0.79, 0.84).
            p.accent = Description::ColorOr(j, "accent", Darken(p.color, 0.3f));
            if (j.contains("pivot")) {
                const auto& v = Description::ArrayAt(j, "pivot");
                if (v.size() != 2)
                    throw std::runtime_error(p.name + ": 'pivot' takes x and y");
                p.pivot = std::array<float, 2>{v[0].get<float>(), v[1].get<float>()};
            }
            if (j.contains("border")) {
                const auto& v = Description::ArrayAt(j, "border");
                if (v.size() != 4)
                    throw std::runtime_error(p.name + ": 'border' takes left, bottom, right, top");
                std::array<int, 4> b{};
                for (int i = 0; i < 4; ++i)
                    b[i] = v[i].get<int>();
                // Opposite borders may meet but not overlap: at width 100, left 60 and right 40
                // pass, 60 and 41 do not. Negative values need their own test because they could
                // hide in a sum, as -10 and 50 do.
                if (b[0] + b[2] > p.width || b[1] + b[3] > p.height ||
                    *std::min_element(b.begin(), b.end()) < 0)
                    throw std::runtime_error(p.name + ": the border does not fit the size");
                p.border = b;
            }
            p.slashed = j.value("slashed", false);
            pieces_.push_back(p);
        }
    }
}

// Paints back to front on a transparent image, so later shapes cover earlier ones. Sizes are
// fractions of n, the shorter side, so a recipe keeps its proportions at any resolution.
Image InterfaceArtist::Draw(const Piece& p) const {
    Image img(p.width, p.height);
    const float w = float(p.width), h = float(p.height);
    const float n = std::min(w, h);
    const float cx = w * 0.5f, cy = h * 0.5f;
    const Color c = p.color, shade = Darken(p.color, 0.6f);
    // Local coordinates in units of n from the centre (y down); distances scaled back to px.
    auto L = [&](auto f) {
        // Multiplying by n again matters because edge coverage is worked out in pixels. In a 200
        // by 100 piece n is 100, so pixel position (150, 50) becomes (0.5, 0); a circle of radius
        // 0.42 is then 0.08 away, returned as 8 px. The inner lambda copies all it uses, so it can
        // outlive the call that made it.
        return [=](float x, float y) { return f((x - cx) / n, (y - cy) / n) * n; };
    };
    // Shared base of the round icon buttons: a disc in the piece's colour, then the white glyph.
    // The glyph is given in local units and goes through L here, so callers must not wrap it
    // themselves.
    auto roundButton = [&](auto glyph) {
        Sticker(img, L([](float u, float v) { return Length(u, v) - 0.42f; }), c, n);
        Glyph(img, L(glyph), kWhite, n, shade);
    };
    const std::string& k = p.kind;

    if (k == "button") {
        // The button is two equal round rectangles set lip pixels apart, the lower one showing as
        // a thick edge. For 300 by 100, lip is 9 and hh 38.5, so the face spans y 7 to 84 and the
        // part under it 16 to 93.
        const float r = std::min(h * 0.36f, w * 0.5f);
        const float lip = h * 0.09f;
        const float hw = w * 0.5f - n * 0.06f, hh = (h - lip) * 0.5f - n * 0.07f;
        auto under = [=](float x, float y) {
            return RoundRect(x, y, cx, cy + lip * 0.5f, hw, hh, r);
        };
        auto face = [=](float x, float y) {
            return RoundRect(x, y, cx, cy - lip * 0.5f, hw, hh, r);
        };
        img.Paint([&](float x, float y) {
            // Sampling a little higher up moves the shadow down by 0.03 n.
            const float d = under(x, y - n * 0.03f);
            return Color{0.12f, 0.08f, 0.22f, 0.25f * (1 - Smoothstep(-n * 0.03f, n * 0.05f, d))};
        });
        // The minimum joins both shapes, and subtracting 0.035 n grows the result, which leaves a
        // single dark outline around the pair.
        Fill(
            img, [&](float x, float y) { return std::min(under(x, y), face(x, y)) - n * 0.035f; },
            Darken(c, 0.55f));
        Fill(img, under, Darken(c, 0.3f));
        // Outline and shadow are switched off because both were already painted around the joined
        // shape; here they would draw a line across the lip.
        StickerLook look;
        look.outline = 0;
        look.shadow = 0;
        Sticker(img, face, c, n, look);
    } else if (k == "panel") {
        const float m = n * 0.06f, r = n * 0.2f;
        auto body = [=](float x, float y) {
            return RoundRect(x, y, cx, cy - m * 0.25f, cx - m, cy - m, r);
        };
        img.Paint([&](float x, float y) {
            return Color{0.12f, 0.08f, 0.22f,
                         0.22f * (1 - Smoothstep(-m, m, body(x, y - m * 0.5f)))};
        });
        Fill(img, body, p.accent);
        img.Paint([&](float x, float y) {
            // The light band ends at 1.2 r, just below the rounded corners, and the rest is plain
            // c. With n = 200 that is from y = 48 down.
            const Color t = Mix(Lighten(c, 0.6f), c, Smoothstep(0, r * 1.2f, y));
            // Adding to the distance shrinks the shape, so a rim of the accent colour 0.04 n wide
            // stays visible.
            return t.WithAlpha(Cover(body(x, y) + n * 0.04f));
        });
    } else if (k == "bar") {
        const float r = h * 0.5f - 1;
        auto pill = [=](float x, float y) { return RoundRect(x, y, cx, cy, cx - 1, cy - 1, r); };
        img.Paint([&](float x, float y) {
            const float t = Clamp01(y / h);
            Color col = Mix(Lighten(c, 0.22f), Darken(c, 0.12f), t);
            // Adds a gloss stripe that fades in between 10 and 20 percent of the height and out
            // between 28 and 45 percent.
            col =
                Lighten(col, 0.35f * (1 - Smoothstep(0.28f, 0.45f, t)) * Smoothstep(0.1f, 0.2f, t));
            // The darkening is full deeper than 0.16 h inside the pill and gone within 0.03 h of
            // its edge, which leaves a brighter rim. At h = 40 those depths are 6.4 and 1.2 px.
            col = Darken(col, 0.3f * (1 - Smoothstep(-h * 0.16f, -h * 0.03f, pill(x, y))));
            return col.WithAlpha(c.a * Cover(pill(x, y)));
        });
    } else if (k == "coin") {
        Sticker(img, L([](float u, float v) { return Length(u, v) - 0.42f; }), c, n);
        Fill(img, L([](float u, float v) { return Ring(u, v, 0, 0, 0.31f, 0.02f); }),
             Darken(c, 0.25f));
        Glyph(img, L([](float u, float v) { return Star(u, v, 0, 0.01f, 0.2f, 0.09f, 5, 0.015f); }),
              Lighten(c, 0.55f), n, Darken(c, 0.4f));
    } else if (k == "star") {
        Sticker(img,
                L([](float u, float v) { return Star(u, v, 0, 0.03f, 0.44f, 0.2f, 5, 0.04f); }), c,
                n);
    } else if (k == "close") {
        roundButton([](float u, float v) {
            return std::min(Segment(u, v, -0.15f, -0.15f, 0.15f, 0.15f, 0.055f),
                            Segment(u, v, -0.15f, 0.15f, 0.15f, -0.15f, 0.055f));
        });
    } else if (k == "lock") {
        // Shackle first, then the body over its feet, then the keyhole.
        Sticker(img,
                L([](float u, float v) { return Arc(u, v + 0.06f, 0.17f, 0.055f, kPi, 2 * kPi); }),
                p.accent, n, StickerLook{0.03f, 0.03f, true, 0.12f});
        // Straight legs carry on from the arc's ends at (-0.17, -0.06) and (0.17, -0.06) with the
        // same stroke width. They reach down to 0.08, where the body, painted next, hides their
        // feet.
        Fill(img, L([](float u, float v) {
                 return std::min(Segment(u, v, -0.17f, -0.06f, -0.17f, 0.08f, 0.055f),
                                 Segment(u, v, 0.17f, -0.06f, 0.17f, 0.08f, 0.055f));
             }),
             Darken(p.accent, 0.1f));
        Sticker(img,
                L([](float u, float v) { return RoundRect(u, v, 0, 0.15f, 0.3f, 0.23f, 0.08f); }),
                c, n);
        Fill(img, L([](float u, float v) {
                 const float hole[][2] = {
                     {-0.035f, 0.14f}, {0.035f, 0.14f}, {0.05f, 0.27f}, {-0.05f, 0.27f}};
                 return std::min(Circle(u, v, 0, 0.12f, 0.06f), Polygon(u, v, hole));
             }),
             Darken(c, 0.6f));
    } else if (k == "video") {
        auto camera = L([](float u, float v) {
            // The lens starts at u = 0.12, inside the box that ends at 0.2, so the two merge into
            // one silhouette with one outline.
            const float lens[][2] = {{0.12f, 0.0f}, {0.42f, -0.17f}, {0.42f, 0.17f}};
            return std::min(RoundRect(u, v, -0.1f, 0, 0.3f, 0.22f, 0.08f),
                            Polygon(u, v, lens) - 0.02f);
        });
        Sticker(img, camera, c, n);
        Fill(img, L([](float u, float v) { return Circle(u, v, -0.22f, -0.08f, 0.06f); }),
             Lighten(c, 0.7f));
        Fill(img, L([](float u, float v) {
                 const float play[][2] = {{-0.14f, -0.1f}, {0.06f, 0.0f}, {-0.14f, 0.1f}};
                 return Polygon(u, v, play) - 0.015f;
             }),
             kWhite);
    } else if (k == "restart") {
        roundButton([](float u, float v) {
            // The arc leaves a gap from 3.9 to about 4.93 (-1.35 plus a full turn), which is at
            // the top since y grows downwards. The arrow head sits on the arc's start, near (0.04,
            // -0.2).
            const float head[][2] = {{0.06f, -0.31f}, {0.24f, -0.2f}, {0.05f, -0.09f}};
            return std::min(Arc(u, v, 0.2f, 0.05f, -1.35f, 3.9f), Polygon(u, v, head) - 0.01f);
        });
    } else if (k == "settings") {
        roundButton([](float u, float v) { return Gear(u, v, 0.2f, 8, 0.07f, 0.085f); });
    } else if (k == "shop") {
        roundButton([](float u, float v) {
            const float bag[][2] = {
                {-0.22f, -0.06f}, {0.22f, -0.06f}, {0.25f, 0.24f}, {-0.25f, 0.24f}};
            const float body = Polygon(u, v, bag) - 0.02f;
            const float handle = Arc(u, v + 0.06f, 0.11f, 0.03f, kPi, 2 * kPi);
            return std::min(body, handle);
        });
    } else if (k == "music") {
        roundButton([](float u, float v) {
            const float beam[][2] = {
                {-0.08f, -0.24f}, {0.2f, -0.3f}, {0.2f, -0.2f}, {-0.08f, -0.14f}};
            float d =
                std::min(Circle(u, v, -0.14f, 0.16f, 0.08f), Circle(u, v, 0.14f, 0.1f, 0.08f));
            // Each stem stands 0.07 to the right of its note head's centre, just inside the radius
            // of 0.08, so stem and head join without a gap.
            d = std::min(d, Segment(u, v, -0.07f, 0.16f, -0.07f, -0.2f, 0.025f));
            d = std::min(d, Segment(u, v, 0.21f, 0.1f, 0.21f, -0.26f, 0.025f));
            return std::min(d, Polygon(u, v, beam));
        });
    } else if (k == "sound") {
        roundButton([](float u, float v) {
            const float cone[][2] = {{-0.24f, -0.08f}, {-0.12f, -0.08f}, {0.02f, -0.2f},
                                     {0.02f, 0.2f},    {-0.12f, 0.08f},  {-0.24f, 0.08f}};
            float d = Polygon(u, v, cone) - 0.015f;
            d = std::min(d, Arc(u, v, 0.1f, 0.025f, -0.8f, 0.8f));
            d = std::min(d, Arc(u, v, 0.2f, 0.025f, -0.8f, 0.8f));
            return d;
        });
    } else if (k == "vibrate") {
        roundButton([](float u, float v) {
            // Subtracts the screen from the case to leave a frame. The screen sits 0.01 high,
            // which makes the bottom edge thicker (0.08) than the top (0.06).
            const float phone = std::max(RoundRect(u, v, 0, 0, 0.12f, 0.22f, 0.04f),
                                         -RoundRect(u, v, 0, -0.01f, 0.07f, 0.15f, 0.01f));
            float d = phone;
            // The sign mirrors one zigzag to both sides of the phone.
            for (float side : {-1.0f, 1.0f}) {
                const float x0 = side * 0.19f, x1 = side * 0.25f;
                d = std::min(d, Segment(u, v, x0, -0.14f, x1, -0.07f, 0.02f));
                d = std::min(d, Segment(u, v, x1, -0.07f, x0, 0.0f, 0.02f));
                d = std::min(d, Segment(u, v, x0, 0.0f, x1, 0.07f, 0.02f));
                d = std::min(d, Segment(u, v, x1, 0.07f, x0, 0.14f, 0.02f));
            }
            return d;
        });
    } else if (k == "toggle_on" || k == "toggle_off") {
        const bool on = k == "toggle_on";
        const float r = h * 0.42f;
        auto track = [=](float x, float y) {
            return RoundRect(x, y, cx, cy, cx - h * 0.08f, r, r);
        };
        Sticker(img, track, on ? c : Color::Hex("#C9C4D6"), n,
                StickerLook{0.05f, 0.04f, false, 0.1f});
        // The knob's centre is that of the track's round end, half a height from the side. At 200
        // by 100 it sits at x = 150 when on and x = 50 when off.
        const float kx = on ? w - h * 0.5f : h * 0.5f;
        Sticker(
            img, [=](float x, float y) { return Circle(x, y, kx, cy, r * 0.82f); }, kWhite, n,
            StickerLook{0.0f, 0.05f, true, 0.06f});
    } else if (k == "select") {
        const float m = n * 0.07f, r = n * 0.16f;
        auto frame = [=](float x, float y) {
            // The absolute value turns the filled rectangle into a band reaching 0.03 n to either
            // side of its edge, so the middle stays open.
            return std::abs(RoundRect(x, y, cx, cy, cx - m, cy - m, r)) - n * 0.03f;
        };
        img.Paint([&](float x, float y) {
            const float d = RoundRect(x, y, cx, cy, cx - m, cy - m, r);
            return c.WithAlpha(0.5f * std::exp(-std::abs(d) / (n * 0.03f)));
        });
        Fill(img, frame, Lighten(c, 0.2f));
    } else if (k == "halo") {
        img.Paint([&](float x, float y) {
            const float u = (x - cx) / n, v = (y - cy) / n;
            const float r = Length(u, v);
            const float a = std::atan2(v, u);
            // Twelve rays, with the weak part of each cosine wave cut away to leave dark gaps. As
            // with the gear, the count must be whole to avoid a seam.
            const float rays = Smoothstep(0.2f, 0.7f, std::cos(a * 12));
            // The rays are gone at r = 0.5, the nearest image edge, where the glow has also
            // dropped to about 0.01 before its factor of 0.6.
            const float fade = 1 - Smoothstep(0.1f, 0.5f, r);
            const float glow = std::exp(-r * r * 18);
            return c.WithAlpha(Clamp01(0.55f * rays * fade + 0.6f * glow));
        });
    } else if (k == "circle") {
        Fill(img, L([](float u, float v) { return Length(u, v) - 0.49f; }), c);
    } else if (k == "solid") {
        img.Paint([&](float, float) { return c; });
    } else if (k == "bomb") {
        const float fuse[][2] = {
            {0.19f, -0.22f}, {0.25f, -0.31f}, {0.32f, -0.35f}, {0.38f, -0.33f}};
        auto fuseShape = L([&](float u, float v) {
            float d = 1e9f;
            for (int i = 0; i + 1 < 4; ++i)
                d = std::min(d, Segment(u, v, fuse[i][0], fuse[i][1], fuse[i + 1][0],
                                        fuse[i + 1][1], 0.026f));
            return d;
        });
        // The fuse, the body over its root, the cap, then the spark at the fuse's end.
        Sticker(img, fuseShape, Color::Hex("#D9B98A"), n, StickerLook{0.02f, 0.02f, false, 0.1f});
        Sticker(img, L([](float u, float v) { return Circle(u, v, -0.05f, 0.07f, 0.33f); }), c, n);
        Sticker(img, L([](float u, float v) {
                    // Moves the origin to the cap's centre on the body's rim and turns the axes by
                    // 45 degrees (0.7071 is one over the square root of two). "along" then points
                    // to the upper right, away from the body, and the cap is wider across than
                    // along.
                    const float ux = u - 0.16f, vy = v + 0.19f;
                    const float along = (ux - vy) * 0.7071f, across = (ux + vy) * 0.7071f;
                    return RoundRect(across, along, 0, 0, 0.1f, 0.065f, 0.025f);
                }),
                Color::Hex("#A7B0C2"), n, StickerLook{0.03f, 0.0f, true, 0.15f});
        img.Paint([&](float x, float y) {
            // Centred on the last fuse point, (0.38, -0.33), as is the star painted over it. If
            // the fuse changes, both must move with it.
            const float u = (x - cx) / n - 0.38f, v = (y - cy) / n + 0.33f;
            return Color::Hex("#FFB23F").WithAlpha(Clamp01(std::exp(-(u * u + v * v) * 120)));
        });
        Fill(img,
             L([](float u, float v) { return Star(u, v, 0.38f, -0.33f, 0.1f, 0.035f, 8, 0.004f); }),
             Color::Hex("#FFF6B0"));
    } else if (k == "needle") {
        // A long pin lying from lower left (its point) to upper right (its head).
        const float ax = -0.36f, ay = 0.36f, bx = 0.2f, by = -0.2f;
        auto shaft = L([=](float u, float v) {
            const float dx = bx - ax, dy = by - ay;
            const float len = std::sqrt(dx * dx + dy * dy);
            // t is the position along the pin, 0 at the point and 1 at the head, clamped so that
            // pixels beyond the ends measure to the end itself. The half width grows with it from
            // 0.006 to 0.036, at n = 100 from 0.6 to 3.6 px.
            const float t = Clamp01(((u - ax) * dx + (v - ay) * dy) / (len * len));
            const float px = ax + dx * t, py = ay + dy * t;
            return Length(u - px, v - py) - (0.006f + 0.03f * t);
        });
        Sticker(img, shaft, Color::Hex("#D8DEE9"), n, StickerLook{0.025f, 0.035f, true, 0.2f});
        Sticker(img, L([](float u, float v) { return Circle(u, v, 0.24f, -0.24f, 0.14f); }), c, n);
        Fill(img, L([](float u, float v) { return Circle(u, v, 0.2f, -0.29f, 0.035f); }),
             Color{1, 1, 1, 0.8f});
    } else if (k == "particle") {
        img.Paint([&](float x, float y) {
            const float r = Length(x - cx, y - cy) / (n * 0.5f);
            // The bell curve is still about 0.01 at r = 1, so the second factor takes it to
            // exactly zero and no faint square edge shows.
            return c.WithAlpha(std::exp(-r * r * 4.5f) * (1 - Smoothstep(0.85f, 1.0f, r)));
        });
    } else if (k == "sparkle") {
        img.Paint([&](float x, float y) {
            const float u = std::abs(x - cx) / (n * 0.5f), v = std::abs(y - cy) / (n * 0.5f);
            // Each ray fades slowly along its own axis and very fast across it: 0.1 off the axis
            // it is down to about 0.11. The maximum keeps the stronger ray, so the two do not add
            // up where they cross.
            const float ray = std::max(std::exp(-u * 3.5f) * std::exp(-v * v * 220),
                                       std::exp(-v * 3.5f) * std::exp(-u * u * 220));
            const float r = Length(u, v);
            const float core = std::exp(-r * r * 40);
            // Uses the larger of u and v instead of the radius because the rays run to the middle
            // of the sides, where they would otherwise still be about 0.03 strong.
            const float edge = 1 - Smoothstep(0.9f, 1.0f, std::max(u, v));
            return c.WithAlpha(Clamp01((ray + core) * edge));
        });
    } else if (k == "ring") {
        img.Paint([&](float x, float y) {
            const float r = Length(x - cx, y - cy) / (n * 0.5f);
            // Distance from the ring's centre line at 0.72, in units of its softness, so the alpha
            // falls to about 0.37 at r = 0.6 and r = 0.84.
            const float d = (r - 0.72f) / 0.12f;
            return c.WithAlpha(std::exp(-d * d) * (1 - Smoothstep(0.92f, 1.0f, r)));
        });
    }
    if (p.slashed) {
        // A white-edged bar from corner to corner over the glyph.
        auto bar = [](float width) {
            return [width](float u, float v) {
                return Segment(u, v, -0.25f, -0.25f, 0.25f, 0.25f, width);
            };
        };
        // The wide white bar must come first: the narrower dark one then leaves 0.035 n of white
        // showing around it.
        Fill(img, L(bar(0.075f)), kWhite);
        Fill(img, L(bar(0.04f)), Darken(c, 0.55f));
    }
    // Comes last because it goes by the final alpha; painting after it would change which pixels
    // are transparent.
    img.BleedEdges();
    return img;
}

void InterfaceArtist::Run(AssetWriter& out, Gallery& gallery) {
    // Sized up front so that each worker writes only its own element and the vector never grows
    // while threads use it. The images are kept for the gallery pass below.
    std::vector<Image> images(pieces_.size());
    ParallelFor(static_cast<int>(pieces_.size()), [&](int i) {
        images[i] = Draw(pieces_[i]);
        // The writer expects each thread to use its own path, so a name must not occur twice
        // within a folder.
        out.Png(pieces_[i].folder + pieces_[i].name + ".png", images[i]);
    });
    // Runs on one thread, since Gallery has no lock of its own, and keeps the sheet in description
    // order however the drawing was scheduled.
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const Piece& p = pieces_[i];
        if (p.pivot || p.border) {
            // A piece with only one of the two settings still gets both in its file, with a
            // centred pivot or a zero border filled in. A piece with neither gets no file.
            const auto pivot = p.pivot.value_or(std::array<float, 2>{0.5f, 0.5f});
            const auto border = p.border.value_or(std::array<int, 4>{0, 0, 0, 0});
            std::ostringstream json;
            json << "{\"pivot\": [" << pivot[0] << ", " << pivot[1] << "], \"border\": ["
                 << border[0] << ", " << border[1] << ", " << border[2] << ", " << border[3]
                 << "]}\n";
            out.Text(p.folder + p.name + ".sprite.json", json.str());
        }
        const bool light = p.section == "Effects";
        // Only ever shrinks: an interface piece 64 px high is shown at 64, one of 512 at 110, and
        // a prop or effect of 512 at 150.
        const int shown = std::min(p.height, p.section == "Interface" ? 110 : 150);
        // Effects are mostly soft glows, white unless the description gives a colour, so they get
        // a dark backdrop to stand out against.
        gallery.Add(p.section, p.name, images[i], shown,
                    light ? std::optional<Color>(Color::Hex("#20243A")) : std::nullopt);
    }
}

}  // namespace assetgen
