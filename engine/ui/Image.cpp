/*
 * Draws a sprite, or a plain coloured rectangle when there is no usable texture, into the
 * graphic's rectangle. Paint works in the object's own space, and DrawRect carries each piece to
 * the screen through the context's matrix. The sprite is loaded from its path when first asked for
 * and then cached, and the setters decide whether that lookup is still due. A sliced sprite is
 * drawn as up to nine pieces, other sprites as one.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Painter2D.h"
#include "engine/render/Sprite.h"
#include "engine/ui/PaintContext.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

Vector2 Apply(const Matrix4& m, float x, float y) {
    const Vector4 p = m * Vector4(x, y, 0, 1);
    return {p.x, p.y};
}

void DrawRect(PaintContext& ctx, float x0, float y0, float x1, float y1, float u0, float v0,
              float u1, float v1, const Color& color, const Texture2D* texture) {
    const Matrix4& m = ctx.toScreen.get();
    // The corners run in the same order as the texture coordinates below; changing one order alone
    // would turn or mirror the picture.
    const Vector2 corners[4] = {Apply(m, x0, y0), Apply(m, x0, y1), Apply(m, x1, y1),
                                Apply(m, x1, y0)};
    const Vector2 uvs[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    ctx.painter.DrawQuad(corners, uvs, color, texture);
}

}  // namespace

void Image::Describe(FieldList<Image>& f) {
    DescribeGraphic(f);
    f("sprite", &Image::spritePath)("imageType", &Image::type)("preserveAspect",
                                                               &Image::preserveAspect);
    f("fillCenter", &Image::fillCenter);
}

const Sprite* Image::sprite() const {
    // The flag records the attempt, not its success, so a path that yields no sprite is not loaded
    // again on every paint.
    if (!looked_) {
        looked_ = true;
        if (!sprite_ && !spritePath.empty())
            sprite_ = Resources::Instance().Load<Sprite>(spritePath);
    }
    return sprite_;
}

void Image::SetSprite(const Sprite* s) {
    sprite_ = s;
    // Marks the lookup as done, so that a null sprite set here stays null and is not replaced by
    // the one at spritePath.
    looked_ = true;
}

void Image::SetSpritePath(std::string path) {
    spritePath = std::move(path);
    sprite_ = nullptr;
    // Nothing is loaded yet; the next call of sprite() does that.
    looked_ = false;
}

void Image::SetNativeSize() {
    const Sprite* s = sprite();
    RectTransform* rt = rectTransform();
    if (!s || !rt)
        return;
    rt->SetSizeWithCurrentAnchors(0, s->rect.width);
    rt->SetSizeWithCurrentAnchors(1, s->rect.height);
}

void Image::Paint(PaintContext& ctx) {
    Rect r = rect();
    if (r.width <= 0 || r.height <= 0)
        return;
    const Color c = PaintColor(ctx.alpha);
    if (c.a <= 0)
        return;
    const Sprite* s = sprite();
    const Texture2D* tex = s ? s->texture : nullptr;
    if (!tex || tex->width <= 0 || tex->height <= 0) {
        DrawRect(ctx, r.xMin(), r.yMin(), r.xMax(), r.yMax(), 0, 0, 1, 1, c, nullptr);
        return;
    }
    const float tw = static_cast<float>(tex->width), th = static_cast<float>(tex->height);
    // Turns the sprite's pixel box into shares of the texture: pixels 64 to 128 of a 256 wide
    // texture become 0.25 to 0.5.
    const float u0 = s->rect.xMin() / tw, u1 = s->rect.xMax() / tw;
    const float v0 = s->rect.yMin() / th, v1 = s->rect.yMax() / th;

    if (preserveAspect && s->rect.width > 0 && s->rect.height > 0) {
        const float aspect = s->rect.width / s->rect.height;
        const Vector2 centre = r.center();
        // Shrinks the side that is too long, so the picture fits inside and stays centred. A
        // square sprite in a 200 by 100 rectangle becomes 100 by 100, set in 50 from either side.
        if (r.width / r.height > aspect) {
            r.width = r.height * aspect;
        } else {
            r.height = r.width / aspect;
        }
        r.x = centre.x - r.width * 0.5f;
        r.y = centre.y - r.height * 0.5f;
    }

    if (type != ImageType::Sliced || !s->sliced()) {
        DrawRect(ctx, r.xMin(), r.yMin(), r.xMax(), r.yMax(), u0, v0, u1, v1, c, tex);
        return;
    }
    // Nine-slice: the borders keep their pixel size, shrunk evenly when the rectangle is smaller
    // than the two borders of an axis together.
    float l = s->border.x, b = s->border.y, rr = s->border.z, t = s->border.w;
    // Two borders of 30 in a width of 40 are scaled by 2/3 to 20 each, so they meet without
    // crossing.
    if (l + rr > r.width && l + rr > 0) {
        const float k = r.width / (l + rr);
        l *= k;
        rr *= k;
    }
    if (b + t > r.height && b + t > 0) {
        const float k = r.height / (b + t);
        b *= k;
        t *= k;
    }
    const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + b, r.yMax() - t, r.yMax()};
    // Uses the full borders, not the shrunk ones, so a shrunk corner still shows its whole
    // picture, only smaller.
    const float us[4] = {u0, u0 + s->border.x / tw, u1 - s->border.z / tw, u1};
    const float vs[4] = {v0, v0 + s->border.y / th, v1 - s->border.w / th, v1};
    for (int iy = 0; iy < 3; ++iy) {
        for (int ix = 0; ix < 3; ++ix) {
            if (ix == 1 && iy == 1 && !fillCenter)
                continue;
            // A missing border, or a middle squeezed away by the shrinking above, leaves a piece
            // without area.
            if (xs[ix + 1] <= xs[ix] || ys[iy + 1] <= ys[iy])
                continue;
            DrawRect(ctx, xs[ix], ys[iy], xs[ix + 1], ys[iy + 1], us[ix], vs[iy], us[ix + 1],
                     vs[iy + 1], c, tex);
        }
    }
}

ENGINE_REGISTER_COMPONENT(Image)

}  // namespace engine
