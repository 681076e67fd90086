/*
 * Rasterises glyphs with SDL_ttf on demand and packs their alpha into one square, single-channel
 * image. Get looks a glyph up by code point and pixel size; on a miss Rasterize measures and
 * renders it, trims it to its inked box and asks Place for room, which may make the image grow.
 * generation_ goes up whenever the image changes, so a copy made earlier can be recognised as
 * stale. Without a font, measuring still works with estimated sizes and nothing is visible.
 */
#include "platform/sdl/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

namespace platform {

namespace {

// Decides only how much room a character missing from the font takes: a full em in this range,
// half an em elsewhere.
bool IsWide(char32_t c) {
    return c >= 0x2E80 && c < 0xFF61;
}

}  // namespace

GlyphAtlas::GlyphAtlas() : GlyphAtlas(FontLocator::Find()) {}

GlyphAtlas::GlyphAtlas(const FontLocator::Choice& font) : choice_(font) {
    image_.assign(static_cast<std::size_t>(size_) * size_, 0);
    glyphs_.reserve(512);
    if (TTF_Init() != 0) {
        engine::Log::Error(std::string("text: SDL_ttf could not start: ") + TTF_GetError());
        std::fprintf(stderr, "orbfuse: text cannot be drawn: %s\n", TTF_GetError());
        return;
    }
    // Set only after TTF_Init succeeds, so the destructor calls TTF_Quit only to match it.
    ttfStarted_ = true;
    if (!choice_.file.empty()) {
        font_ = TTF_OpenFontIndex(choice_.file.c_str(), 32, choice_.faceIndex);
        if (font_) {
            // Records the size the font was opened at, so SetSize(32) has nothing to do.
            currentSize_ = 32;
        } else {
            engine::Log::Error("text: cannot open " + choice_.file + ": " + TTF_GetError());
        }
    }
    if (!font_) {
        const std::string msg =
            "no usable font was found (install fonts-wqy-microhei); text "
            "will not be drawn";
        engine::Log::Error("text: " + msg);
        std::fprintf(stderr, "orbfuse: %s\n", msg.c_str());
    } else if (!choice_.coversChinese) {
        engine::Log::Warning("text: " + FontLocator::MissingCjkMessage());
        std::fprintf(stderr, "orbfuse: %s\n", FontLocator::MissingCjkMessage().c_str());
    }
}

GlyphAtlas::~GlyphAtlas() {
    // The font has to be closed while SDL_ttf is still running.
    if (font_)
        TTF_CloseFont(font_);
    if (ttfStarted_)
        TTF_Quit();
}

// Turns a requested size into a whole one from 1 to kMaxPixelSize, so near sizes share glyphs:
// 23.6 and 24.3 both give 24.
int GlyphAtlas::SizeKey(float pixelSize) {
    if (!(pixelSize >= 1))
        return 1;  // also catches NaN
    return std::min(static_cast<int>(std::lround(pixelSize)), kMaxPixelSize);
}

// The font has one current size that its metrics and rendering follow, so callers set it before
// asking for either. currentSize_ moves only on success, so a failed change is tried again next
// time.
bool GlyphAtlas::SetSize(int pixelSize) {
    if (!font_)
        return false;
    if (currentSize_ == pixelSize)
        return true;
    if (TTF_SetFontSize(font_, pixelSize) != 0)
        return false;
    currentSize_ = pixelSize;
    return true;
}

const GlyphAtlas::Metrics& GlyphAtlas::MetricsAt(int pixelSize) {
    auto it = metrics_.find(pixelSize);
    if (it != metrics_.end())
        return it->second;
    Metrics m;
    if (SetSize(pixelSize)) {
        m.ascent = static_cast<float>(TTF_FontAscent(font_));
        m.descent = static_cast<float>(TTF_FontDescent(font_));
        m.lineHeight = static_cast<float>(TTF_FontLineSkip(font_));
    } else {
        // Estimates for when the size cannot be set: 20 pixels gives ascent 16, descent -4 and
        // line height 24. Descent is negative, below the baseline.
        m.ascent = 0.8f * pixelSize;
        m.descent = -0.2f * pixelSize;
        m.lineHeight = 1.2f * pixelSize;
    }
    return metrics_.emplace(pixelSize, m).first->second;
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(char32_t codepoint, int pixelSize) {
    // Size in the upper 32 bits, code point in the lower: 'A' (0x41) at 24 pixels is 0x1800000041.
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end())
        return it->second;
    // Rasterize finishes before the emplace, so if it had to call Reset, the new glyph goes into
    // the emptied map and is not lost.
    return glyphs_.emplace(key, Rasterize(codepoint, pixelSize)).first->second;
}

// Sums advances without kerning. It goes through Get, so measuring text also rasterises its new
// glyphs into the image. NextCodePoint moves the position on.
float GlyphAtlas::Advance(std::string_view utf8, int pixelSize) {
    float pen = 0;
    for (std::size_t at = 0; at < utf8.size();)
        pen += Get(engine::NextCodePoint(utf8, at), pixelSize).advance;
    return pen;
}

GlyphAtlas::Glyph GlyphAtlas::Rasterize(char32_t cp, int pixelSize) {
    Glyph g;
    if (!SetSize(pixelSize) || cp > 0xFFFFF || !TTF_GlyphIsProvided32(font_, cp)) {
        // A character the font lacks takes its room but shows nothing.
        g.advance = (IsWide(cp) ? 1.0f : 0.5f) * pixelSize;
        if (cp == '\n' || cp == '\r')
            g.advance = 0;
        return g;
    }
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font_, cp, &minx, &maxx, &miny, &maxy, &advance) != 0)
        return g;
    g.advance = static_cast<float>(advance);
    // No ink, but the advance is already set, so the pen still moves.
    if (maxx <= minx || maxy <= miny)
        return g;  // a space

    SDL_Surface* surface = TTF_RenderGlyph32_Blended(font_, cp, SDL_Color{255, 255, 255, 255});
    if (!surface)
        return g;
    SDL_Surface* argb = surface;
    // alphaAt reads alpha from the top 8 bits of a 32-bit pixel, which holds only for ARGB8888.
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888)
        argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) {
        SDL_FreeSurface(surface);
        return g;
    }
    SDL_LockSurface(argb);
    auto alphaAt = [&](int x, int y) {
        // Rows are pitch bytes apart, which can be more than the width times 4.
        const auto* row = static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch;
        return static_cast<std::uint8_t>(reinterpret_cast<const std::uint32_t*>(row)[x] >> 24);
    };
    // The inked box of the bitmap; its corner is placed by the font's own metrics.
    int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
    for (int y = 0; y < argb->h; ++y) {
        for (int x = 0; x < argb->w; ++x) {
            if (alphaAt(x, y) == 0)
                continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    // The box starts inside out (x1 = -1), so a bitmap without ink fails this test and the glyph
    // stays invisible.
    if (x1 >= x0 && y1 >= y0) {
        // Both edges are included: columns 3 to 12 make a width of 10.
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        int ax = 0, ay = 0;
        if (!Place(w, h, ax, ay)) {
            Reset();
            Place(w, h, ax, ay);
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image_[static_cast<std::size_t>(ay + y) * size_ + ax + x] = alphaAt(x0 + x, y0 + y);
        ++generation_;
        g.x = ax;
        g.y = ay;
        g.width = static_cast<float>(w);
        g.height = static_cast<float>(h);
        g.left = static_cast<float>(minx);
        // The lower edge relative to the baseline, from the font's top and the trimmed height:
        // maxy 17 with h 22 gives -5.
        g.bottom = static_cast<float>(maxy - h);
        g.visible = true;
    }
    SDL_UnlockSurface(argb);
    if (argb != surface)
        SDL_FreeSurface(argb);
    SDL_FreeSurface(surface);
    return g;
}

// Shelves: glyphs fill rows left to right; a glyph taller than the row, or one that does not fit
// the rest of the row, starts a new row. One pixel of gap keeps neighbours from bleeding.
bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    if (w + 2 > size_ || h + 2 > size_)
        return false;
    for (;;) {
        // The extra 1 is the gap: at shelfX_ 250 in a 256 image, a width of 10 needs 261, so a new
        // row starts.
        if (shelfX_ + w + 1 > size_) {
            shelfY_ += shelfHeight_ + 1;
            shelfX_ = 1;
            shelfHeight_ = 0;
        }
        if (shelfY_ + h + 1 <= size_)
            break;
        if (size_ >= kMaxSize)
            return false;
        // Doubling adds room below and to the right, so the loop tests the same glyph again.
        Grow();
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    // Nothing lies below the open row yet, so a taller glyph can simply deepen it.
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

void GlyphAtlas::Grow() {
    const int next = std::min(size_ * 2, kMaxSize);
    std::vector<std::uint8_t> grown(static_cast<std::size_t>(next) * next, 0);
    // Copied row by row because the row length changes. Each pixel keeps its x and y, so cached
    // glyph positions stay right, but coordinates divided by the image size do not.
    for (int y = 0; y < size_; ++y)
        std::copy_n(&image_[static_cast<std::size_t>(y) * size_], size_,
                    &grown[static_cast<std::size_t>(y) * next]);
    image_.swap(grown);
    size_ = next;
    ++generation_;
}

// Only when the largest image is full: every glyph is made again as it is next asked for.
void GlyphAtlas::Reset() {
    engine::Log::Warning("text: glyph image full, starting it over");
    glyphs_.clear();
    std::fill(image_.begin(), image_.end(), 0);
    // Back to 1, not 0, which keeps a blank pixel along the top and left edges.
    shelfX_ = shelfY_ = 1;
    shelfHeight_ = 0;
    ++generation_;
}

}  // namespace platform
