#pragma once

#include <string>

#include "engine/assets/EnumNames.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

enum class ImageType { Simple, Sliced };

template <>
struct EnumNames<ImageType> {
    static constexpr std::pair<ImageType, const char*> kNames[] = {{ImageType::Simple, "Simple"},
                                                                   {ImageType::Sliced, "Sliced"}};
};

// A sprite (or, without one, its flat colour) stretched over the object's rectangle, tinted by
// its colour; Sliced keeps the sprite's borders unstretched (nine-slice).
class Image : public ComponentOf<Image, Graphic> {
public:
    std::string spritePath;              // resource path, authored as "sprite"
    ImageType type = ImageType::Simple;  // authored as "imageType"
    bool preserveAspect = false;
    bool fillCenter = true;

    static void Describe(FieldList<Image>& f);

    // The sprite drawn: one set by code, else the one at spritePath (loaded on first use; a
    // missing one is logged once by Resources and the image draws its colour).
    const Sprite* sprite() const;
    void SetSprite(const Sprite* s);
    void SetSpritePath(std::string path);

    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    void Paint(PaintContext& ctx) override;

private:
    mutable const Sprite* sprite_ = nullptr;
    mutable bool looked_ = false;
};

}  // namespace engine
