/*
 * Picks the interface font by having fontconfig rank the faces and taking the first that will do.
 * Find asks Best for a sans-serif face with Chinese and, if that comes back empty, for any
 * sans-serif face. Best turns candidates into a Choice through Describe, which copies the strings
 * out before the pattern that owns them is destroyed.
 */
#include "platform/sdl/FontLocator.h"

#include <fontconfig/fontconfig.h>

namespace platform {

namespace {

// Two everyday characters of the interface: a face with both is taken to cover Chinese.
bool CoversChinese(FcPattern* font) {
    // The set stays the pattern's property and must not be destroyed here.
    FcCharSet* set = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &set) != FcResultMatch || !set)
        return false;
    return FcCharSetHasChar(set, 0x4E2D) && FcCharSetHasChar(set, 0x6587);
}

FontLocator::Choice Describe(FcPattern* font) {
    FontLocator::Choice c;
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch && file)
        c.file = reinterpret_cast<const char*>(file);
    // One font file can hold several faces, so the index is needed along with the path.
    int index = 0;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch)
        c.faceIndex = index;
    FcChar8* family = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch && family)
        c.family = reinterpret_cast<const char*>(family);
    c.coversChinese = CoversChinese(font);
    return c;
}

// The best face for a request, with its substitutions applied, or an empty choice.
FontLocator::Choice Best(FcConfig* config, const char* request, bool needChinese) {
    FontLocator::Choice none;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(request));
    if (!pattern)
        return none;
    // Sorting expects the configuration's rules and the defaults to be applied first; they turn a
    // generic name such as sans-serif into real families.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcFalse leaves the list untrimmed, so no face is dropped for adding no new characters.
    FcFontSet* sorted = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    FontLocator::Choice found;
    if (sorted) {
        for (int i = 0; i < sorted->nfont; ++i) {
            // This makes a new pattern, which is destroyed apart from the sorted set.
            FcPattern* font = FcFontRenderPrepare(config, pattern, sorted->fonts[i]);
            if (!font)
                continue;
            FontLocator::Choice c = Describe(font);
            FcPatternDestroy(font);
            if (c.file.empty() || (needChinese && !c.coversChinese))
                continue;
            found = c;
            break;
        }
        FcFontSetDestroy(sorted);
    }
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace

std::string FontLocator::MissingCjkMessage() {
    return std::string("no font with Chinese glyphs was found; install the package ") +
           kCjkPackage + " (apt-get install " + kCjkPackage +
           "). Chinese text will not show; Latin text still works.";
}

FontLocator::Choice FontLocator::Find(const std::string& fontconfigFile) {
    FcConfig* config = nullptr;
    bool own = false;
    if (!fontconfigFile.empty()) {
        // A configuration created here has to be destroyed on both ways out, after the searches
        // that use it.
        config = FcConfigCreate();
        own = true;
        if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(fontconfigFile.c_str()),
                                  FcTrue) ||
            !FcConfigBuildFonts(config)) {
            FcConfigDestroy(config);
            return {};
        }
    } else {
        if (!FcInit())
            return {};
        // This one is fontconfig's shared current configuration, so own stays false and it is not
        // destroyed.
        config = FcConfigGetCurrent();
    }
    Choice c = Best(config, "sans-serif:lang=zh-cn", true);
    if (c.file.empty())
        c = Best(config, "sans-serif", false);
    if (own)
        FcConfigDestroy(config);
    return c;
}

}  // namespace platform
