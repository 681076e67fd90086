#pragma once

#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/Rect.h"
#include "engine/core/Unique.h"
#include "engine/render/Texture2D.h"

namespace engine {

// A rectangle of a texture with a pivot and optional nine-slice borders, in texture pixels.
class Sprite : public Asset {
public:
    const Texture2D* texture = nullptr;
    Rect rect;                   // pixels of the texture, origin bottom-left
    Vector2 pivot{0.5f, 0.5f};   // normalised within rect
    Vector4 border{0, 0, 0, 0};  // left, bottom, right, top in pixels; all zero: not sliced
    float pixelsPerUnit = 100;

    Vector2 nativeSize() const { return rect.size(); }
    bool sliced() const { return border != Vector4(0); }

    // A sprite file is a PNG; an optional "<name>.sprite.json" beside it gives pivot and border.
    static constexpr const char* kExtensions[] = {".png"};
    static Unique<Sprite> LoadFile(const std::string& file);
    // As Resources keeps it: its texture's pixels wait in the file until first drawn.
    static Unique<Sprite> LoadResource(const std::string& file);

    // The sprite owns its texture when loaded on its own.
    Unique<Texture2D> ownedTexture;
    // A cached sprite's own texture is a resource's texture: its pixels wait in the file.
    void OnCached() override;

    // A sprite over a rectangle of a texture the caller keeps alive.
    static Unique<Sprite> Create(const Texture2D* texture, const Rect& rect,
                                 const Vector2& pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
};

}  // namespace engine
