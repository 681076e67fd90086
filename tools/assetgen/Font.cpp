/*
 * Finds a font file by fontconfig pattern, opens it with SDL_ttf and turns text into images whose
 * alpha holds the glyph coverage. The constructor does the lookup and throws if it finds or opens
 * nothing, so a constructed Font has an open face that Render can use. The face belongs to the
 * Font and is closed by its destructor.
 */
#include "tools/assetgen/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <stdexcept>

namespace assetgen {

namespace {

// An empty result stands for failure; the constructor turns it into an exception.
std::string FindFontFile(std::string_view pattern) {
    // A configuration of our own, released afterwards, so nothing of fontconfig stays behind.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return {};
    std::string file;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(std::string(pattern).c_str()));
    if (pat) {
        FcConfigSubstitute(config, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result;
        if (FcPattern* match = FcFontMatch(config, pat, &result)) {
            FcChar8* path = nullptr;
            // path points into match, so it is copied before the match is destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
                file = reinterpret_cast<const char*>(path);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
    FcConfigDestroy(config);
    return file;
}

}  // namespace

Font::Font(std::string_view pattern, int pixelSize) {
    if (!TTF_WasInit() && TTF_Init() != 0)
        throw std::runtime_error(std::string("SDL_ttf could not start: ") + TTF_GetError());
    file_ = FindFontFile(pattern);
    if (file_.empty())
        throw std::runtime_error("no font found for '" + std::string(pattern) +
                                 "'; install the Debian package fonts-dejavu-core");
    font_ = TTF_OpenFont(file_.c_str(), pixelSize);
    if (!font_)
        throw std::runtime_error("cannot open font " + file_ + ": " + TTF_GetError());
    TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
}

Font::~Font() {
    if (font_)
        TTF_CloseFont(font_);
}

Image Font::Render(std::string_view text, int pad) const {
    const std::string s(text);
    SDL_Surface* raw = TTF_RenderUTF8_Blended(font_, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!raw)
        throw std::runtime_error("cannot draw text '" + s + "': " + TTF_GetError());
    SDL_Surface* surf = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!surf)
        throw std::runtime_error(std::string("cannot convert text surface: ") + SDL_GetError());
    // Crop to the ink, so callers can fit the number by what is actually drawn.
    int x0 = surf->w, y0 = surf->h, x1 = -1, y1 = -1;
    // Rows are pitch bytes apart, which may exceed w * 4. RGBA32 fixes the byte order as R, G, B,
    // A, so alpha is byte 3.
    auto alpha = [&](int x, int y) {
        return static_cast<const std::uint8_t*>(surf->pixels)[y * surf->pitch + x * 4 + 3];
    };
    for (int y = 0; y < surf->h; ++y)
        for (int x = 0; x < surf->w; ++x)
            if (alpha(x, y)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    // No inked pixel, as with spaces: the result is transparent and its size stays above zero, 5
    // by 5 for pad 2.
    if (x1 < 0) {
        SDL_FreeSurface(surf);
        return Image(1 + 2 * pad, 1 + 2 * pad);
    }
    // The bounds are inclusive: ink in columns 3 to 9 with pad 2 gives 9 - 3 + 1 + 4 = 11. The
    // padding is white too, so filtering does not darken the edge.
    Image out(x1 - x0 + 1 + 2 * pad, y1 - y0 + 1 + 2 * pad, Color{1, 1, 1, 0});
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            out.at(x - x0 + pad, y - y0 + pad).a = alpha(x, y) / 255.0f;
    SDL_FreeSurface(surf);
    return out;
}

}  // namespace assetgen
