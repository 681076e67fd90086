#include "platform/sdl/FontLocator.h"

#include <filesystem>

namespace platform {

namespace {

// Packed with the assets (tools/web/subset_font.py): WenQuanYi Micro Hei, cut to the characters
// the game's texts use.
constexpr const char* kPackedFont = "/fonts/orbfuse-ui.ttf";

}  // namespace

std::string FontLocator::MissingCjkMessage() {
    return std::string("the page's font ") + kPackedFont +
           " is missing from its packed data; Chinese text will not show.";
}

// The browser has no fonts to search: the one the page packs is the choice.
FontLocator::Choice FontLocator::Find(const std::string&) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(kPackedFont, ec))
        return {};
    return {kPackedFont, 0, "WenQuanYi Micro Hei", true};
}

}  // namespace platform
