#pragma once

#include <string>
#include <string_view>

#include "tools/assetgen/Image.h"

typedef struct _TTF_Font TTF_Font;

namespace assetgen {

// A TrueType face found through fontconfig and drawn with SDL_ttf, for the numbers on the
// spheres and the labels of the gallery.
class Font {
public:
    // pattern is a fontconfig pattern such as "DejaVu Sans:bold". Throws std::runtime_error,
    // naming the package to install, when no font file can be found or opened.
    Font(std::string_view pattern, int pixelSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The text as white with coverage in alpha, cropped to the ink plus `pad` pixels.
    Image Render(std::string_view text, int pad = 0) const;
    const std::string& file() const { return file_; }

private:
    std::string file_;
    TTF_Font* font_ = nullptr;
};

}  // namespace assetgen
