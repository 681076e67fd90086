#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/MathTypes.h"
#include "platform/sdl/FontLocator.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {

// Glyphs rasterised once by SDL_ttf into one shared single-channel image, at whole pixel sizes.
// Looking up a glyph that is already there costs a hash probe and allocates nothing, so text
// that does not change costs nothing but its quads. Needs no window: the draw side uploads the
// image when it changed.
class GlyphAtlas {
public:
    struct Glyph {
        // The glyph's box relative to the pen on the baseline, in pixels (y up).
        float left = 0, bottom = 0, width = 0, height = 0;
        // Its place in the image, in pixels from the top-left corner.
        int x = 0, y = 0;
        float advance = 0;
        bool visible = false;  // false for spaces and characters the font lacks
    };
    struct Metrics {
        float ascent = 0;
        float descent = 0;  // negative: below the baseline
        float lineHeight = 0;
    };

    // Opens the font fontconfig finds (or the one given); without any font, text measures by a
    // rough rule and draws nothing, and a message says so.
    explicit GlyphAtlas(const FontLocator::Choice& font);
    GlyphAtlas();  // the system's interface font
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;
    ~GlyphAtlas();

    bool hasFont() const { return font_ != nullptr; }
    bool coversChinese() const { return choice_.coversChinese && font_; }
    const FontLocator::Choice& font() const { return choice_; }

    // Sizes are rounded to whole pixels and kept within 1..kMaxPixelSize.
    static constexpr int kMaxPixelSize = 256;
    static int SizeKey(float pixelSize);

    const Glyph& Get(char32_t codepoint, int pixelSize);
    const Metrics& MetricsAt(int pixelSize);
    float Advance(std::string_view utf8, int pixelSize);

    // The image, rows top first; generation changes whenever pixels were added or moved (a
    // growth or a reset), so the draw side knows to upload it again.
    int imageSize() const { return size_; }
    const std::vector<std::uint8_t>& image() const { return image_; }
    std::uint64_t generation() const { return generation_; }

private:
    bool SetSize(int pixelSize);
    Glyph Rasterize(char32_t codepoint, int pixelSize);
    bool Place(int w, int h, int& x, int& y);
    void Grow();
    void Reset();

    static constexpr int kInitialSize = 1024;
    static constexpr int kMaxSize = 2048;

    FontLocator::Choice choice_;
    TTF_Font* font_ = nullptr;
    int currentSize_ = 0;
    bool ttfStarted_ = false;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::unordered_map<int, Metrics> metrics_;
    std::vector<std::uint8_t> image_;
    int size_ = kInitialSize;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    std::uint64_t generation_ = 1;
};

}  // namespace platform
