#include "engine/render/Sprite.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/FieldCodec.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// The optional "<name>.sprite.json" beside a sprite's PNG: pivot, border, rect, pixelsPerUnit.
// A bad entry is logged and left at its default; the sprite still loads.
void ApplySidecar(Sprite& sprite, const std::filesystem::path& png) {
    std::filesystem::path side = png;
    side.replace_extension(".sprite.json");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(side, ec))
        return;
    std::ifstream in(side, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    const std::string where = "sprite " + side.string() + ": ";
    if (JsonNestsDeeperThan(text)) {
        Log::Warning(where + "nested more than " + std::to_string(kMaxJsonDepth) +
                     " levels deep, ignored");
        return;
    }
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Warning(where + "malformed JSON, ignored");
        return;
    }
    const Vector2 texSize(static_cast<float>(sprite.texture->width),
                          static_cast<float>(sprite.texture->height));
    if (auto it = j.find("rect"); it != j.end()) {
        Vector4 r;
        if (FieldCodec<Vector4>::Read(*it, r) && r.x >= 0 && r.y >= 0 && r.z > 0 && r.w > 0 &&
            r.x + r.z <= texSize.x && r.y + r.w <= texSize.y) {
            sprite.rect = Rect{r.x, r.y, r.z, r.w};
        } else {
            Log::Warning(where + "'rect' must be [x, y, width, height] inside the image");
        }
    }
    if (auto it = j.find("pivot"); it != j.end() && !FieldCodec<Vector2>::Read(*it, sprite.pivot))
        Log::Warning(where + "'pivot' must be [x, y]");
    if (auto it = j.find("border"); it != j.end()) {
        Vector4 b;
        if (FieldCodec<Vector4>::Read(*it, b) && b.x >= 0 && b.y >= 0 && b.z >= 0 && b.w >= 0 &&
            b.x + b.z <= sprite.rect.width && b.y + b.w <= sprite.rect.height) {
            sprite.border = b;
        } else {
            Log::Warning(where + "'border' must be [left, bottom, right, top] within the sprite");
        }
    }
    if (auto it = j.find("pixelsPerUnit"); it != j.end()) {
        float ppu = 0;
        if (FieldCodec<float>::Read(*it, ppu) && ppu > 0) {
            sprite.pixelsPerUnit = ppu;
        } else {
            Log::Warning(where + "'pixelsPerUnit' must be a positive number");
        }
    }
}

// A sprite over the whole of its own texture, read from file, with the file beside it applied.
Unique<Sprite> SpriteOver(Unique<Texture2D> texture, const std::string& file) {
    if (!texture)
        return nullptr;
    texture->name = texture->path = std::filesystem::path(file).stem().string();
    // Interface pictures are drawn at their size or half of it (the 1080-wide reference layout
    // in a 1080 or 540 wide window), where one bilinear read is as good as a mip level; the
    // levels would cost a third more memory.
    texture->mipmaps = false;
    auto sprite = MakeUnique<Sprite>();
    sprite->texture = texture.get();
    sprite->rect =
        Rect{0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    sprite->ownedTexture = std::move(texture);
    ApplySidecar(*sprite, file);
    return sprite;
}

}  // namespace

Unique<Sprite> Sprite::LoadFile(const std::string& file) {
    return SpriteOver(Texture2D::LoadFile(file), file);
}

Unique<Sprite> Sprite::LoadResource(const std::string& file) {
    return SpriteOver(Texture2D::LoadResource(file), file);
}

void Sprite::OnCached() {
    if (ownedTexture)
        ownedTexture->OnCached();
}

Unique<Sprite> Sprite::Create(const Texture2D* texture, const Rect& rect, const Vector2& pivot,
                              float pixelsPerUnit) {
    auto sprite = MakeUnique<Sprite>();
    sprite->texture = texture;
    sprite->rect = rect;
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return sprite;
}

}  // namespace engine
