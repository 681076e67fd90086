/*
 * Turns #RRGGBB or #RRGGBBAA text into four channels from 0 to 1, and throws on other lengths or
 * non-hex characters.
 */
#include "tools/assetgen/Color.h"

#include <stdexcept>
#include <string>

namespace assetgen {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
}  // namespace

Color Color::Hex(std::string_view text) {
    float channel[4] = {0, 0, 0, 1};
    bool ok = (text.size() == 7 || text.size() == 9) && text[0] == '#';
    // Each round reads two digits after the #: for #FF8FB8, i = 2 gives 8F, 143 / 255 = 0.561,
    // into channel 1. With six digits the loop never reaches channel 3, so alpha stays 1.
    for (std::size_t i = 0; ok && i + 1 < text.size(); i += 2) {
        const int hi = HexDigit(text[i + 1]);
        const int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        ok = hi >= 0 && lo >= 0;
        if (ok)
            channel[i / 2] = float(hi * 16 + lo) / 255.0f;
    }
    if (!ok)
        throw std::runtime_error("not a colour (#RRGGBB or #RRGGBBAA): '" + std::string(text) +
                                 "'");
    return {channel[0], channel[1], channel[2], channel[3]};
}

}  // namespace assetgen
