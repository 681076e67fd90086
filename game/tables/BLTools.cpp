/*
 * Implements scene lookups, subtree operations, vector conversions and first-letter case changes,
 * without state apart from a locale created once and kept. Lookups and subtree operations accept a
 * null node and do nothing with it, so callers can chain them. Vector texts are cut at a separator
 * and each piece goes through the shared number parser, with a throwing and a non-throwing route.
 * Case changes decode the first UTF-8 character, map it, encode it again and copy the remaining
 * bytes untouched.
 */
#include "game/tables/BLTools.h"

#include <locale.h>
#include <wctype.h>

#include <cmath>
#include <utility>

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"

using Tables::NumberText;

engine::GameObject* BLTools::GetChild(engine::Transform* node, std::string_view path) {
    if (!node)
        return nullptr;
    engine::Transform* found = node->Find(path);
    return found ? found->gameObject() : nullptr;
}

// A node without a parent gives null, because GetChild accepts the null parent.
engine::GameObject* BLTools::GetPeer(engine::Transform* node, std::string_view path) {
    return node ? GetChild(node->parent(), path) : nullptr;
}

void BLTools::ClearChild(engine::Transform* node) {
    if (!node)
        return;
    // Counting down keeps the remaining indices valid whether or not a destroyed child leaves the
    // list at once.
    for (int i = node->childCount() - 1; i >= 0; --i)
        engine::Destroy(node->GetChild(i)->gameObject());
}

void BLTools::SetLayer(engine::Transform* node, std::string_view layerName) {
    if (!node)
        return;
    const int layer = engine::LayerMask::NameToLayer(layerName);
    if (layer < 0) {
        engine::Log::Warning("SetLayer: no layer is named \"" + std::string(layerName) + "\"");
        return;
    }
    // An explicit stack: deep hierarchies must not exhaust the call stack.
    std::vector<engine::Transform*> pending{node};
    while (!pending.empty()) {
        engine::Transform* t = pending.back();
        pending.pop_back();
        t->gameObject()->layer = layer;
        for (engine::Transform* child : t->children())
            pending.push_back(child);
    }
}

void BLTools::SetLayer(engine::GameObject* go, std::string_view layerName) {
    if (go)
        SetLayer(go->transform(), layerName);
}

// Infinity and nan are not reported, so they pass through a conversion to float, while a finite
// 1e39 is too large for one.
bool BLTools::TooLargeFor(long double value, double max) {
    return std::isfinite(value) && std::fabs(static_cast<double>(value)) > max;
}

double BLTools::Rounded(double value, int digits, bool isSigned) {
    const double r = std::nearbyint(value);
    // digits is 31 for a 32-bit signed integer, so the limit is 2147483648, a power of two that a
    // double holds exactly even for 64-bit types. The upper end is excluded: 2147483647.4 rounds
    // down and fits, 2147483647.5 rounds to the limit and throws.
    const double limit = std::ldexp(1.0, digits);
    const double low = isSigned ? -limit : 0.0;
    // The test is written as a negation so that nan, which fails both comparisons, throws as well.
    if (!(r >= low && r < limit))
        throw std::out_of_range("number out of integer range");
    return r;
}

std::invalid_argument BLTools::NotConvertible(std::string_view text, std::string_view kind) {
    return std::invalid_argument("\"" + std::string(text) + "\" is not " + std::string(kind));
}

std::vector<std::string> BLTools::VectorPieces(std::string_view text, char separator) {
    std::vector<std::string> pieces = NumberText::Split(text, {&separator, 1});
    if (pieces.size() < 3)
        throw std::out_of_range("\"" + std::string(text) + "\" holds fewer than three numbers");
    return pieces;
}

engine::Vector3 BLTools::ToVec3(std::string_view text, char separator) {
    if (text.empty())
        return engine::Vector3(0);
    const std::vector<std::string> p = VectorPieces(text, separator);
    return {FromText<float>(p[0]), FromText<float>(p[1]), FromText<float>(p[2])};
}

std::optional<engine::Vector3> BLTools::TryToVec3(std::string_view text, char separator) {
    if (text.empty())
        return engine::Vector3(0);
    engine::Vector3 v;
    std::size_t start = 0;
    // Scans in place instead of building a list of pieces. For "1,2,3" the pieces start at 0, 2
    // and 4. The last needs no separator after it, as substr stops at the end of the text; "1,2"
    // fails on its second piece. After a last piece without a separator, at + 1 wraps to 0, but
    // the loop ends before start is used again.
    for (int i = 0; i < 3; ++i) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos && i < 2)
            return std::nullopt;
        const std::optional<float> c =
            NumberText::ParseFloat<float>(text.substr(start, at - start));
        if (!c)
            return std::nullopt;
        v[i] = *c;
        start = at + 1;
    }
    return v;
}

glm::ivec3 BLTools::ToVec3Int(std::string_view text, char separator) {
    if (text.empty())
        return glm::ivec3(0);
    // Each piece is parsed directly as an integer, not read as a float and rounded as in the
    // overload that takes a vector.
    const std::vector<std::string> p = VectorPieces(text, separator);
    return {FromText<int>(p[0]), FromText<int>(p[1]), FromText<int>(p[2])};
}

// (2.5, 3.5, -0.5) gives (2, 4, 0). Nan or a coordinate outside the integer range throws, whereas
// ToIntStr clamps.
glm::ivec3 BLTools::ToVec3Int(const engine::Vector3& v) {
    return {ToInt(v.x), ToInt(v.y), ToInt(v.z)};
}

// The separator may be longer than one character here, but ToVec3 splits at a single one, so a
// text meant to be read back needs a one-character separator.
std::string BLTools::ToStr(const engine::Vector3& v, std::string_view separator) {
    std::string out;
    for (int i = 0; i < 3; ++i) {
        if (i)
            out += separator;
        NumberText::Append(out, v[i]);
    }
    return out;
}

std::string BLTools::ToStr(const glm::ivec3& v, std::string_view separator) {
    std::string out;
    for (int i = 0; i < 3; ++i) {
        if (i)
            out += separator;
        NumberText::AppendInt(out, v[i]);
    }
    return out;
}

std::string BLTools::ToIntStr(const engine::Vector3& v, std::string_view separator) {
    std::string out;
    for (int i = 0; i < 3; ++i) {
        if (i)
            out += separator;
        const float c = std::trunc(v[i]);
        std::int32_t n = 0;
        // The range is tested before the cast, since casting nan or an out-of-range float to an
        // integer is undefined. A float cannot hold 2147483647, so the upper test uses 2147483648
        // with >=; the lower end is exactly representable and remains valid itself.
        if (std::isnan(c))
            n = 0;
        else if (c >= 2147483648.0f)
            n = std::numeric_limits<std::int32_t>::max();
        else if (c < -2147483648.0f)
            n = std::numeric_limits<std::int32_t>::min();
        else
            n = static_cast<std::int32_t>(c);
        NumberText::AppendInt(out, n);
    }
    return out;
}

namespace {

// The code point of the UTF-8 character text starts with and its length in bytes; length 0 when
// the text does not start with a well-formed one.
std::pair<char32_t, std::size_t> FirstCodePoint(std::string_view text) {
    // The text must not be empty, as its first byte is read before any length check. Bytes are
    // taken as unsigned so that those from 0x80 up do not turn negative in the comparisons.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    // 0x80 to 0xBF only continue a character, 0xC0 and 0xC1 could only start overlong forms, and
    // 0xF5 and above would lie past the last code point; all of them give length 0.
    const std::size_t length = lead < 0x80                   ? 1
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xF0 && lead < 0xF5 ? 4
                                                             : 0;
    if (length == 0 || length > text.size())
        return {0, 0};
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for two, three or four
    // bytes. For C3 A9 the lead leaves 3, and shifting in 0x29 gives 0xE9.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return {0, 0};
        c = (c << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms, surrogates and what lies past the last code point are not characters.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kLeast[length] || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF)
        return {0, 0};
    return {c, length};
}

// The reverse of FirstCodePoint: 0xE9 becomes C3 A9. It does not validate, so c has to be a real
// code point.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Case mapping by the Unicode tables of the C library's UTF-8 locale, whatever locale the
// program runs in; none where that locale is missing, and then only ASCII letters change.
locale_t Utf8Locale() {
    // Created on the first call and kept for the life of the program. If both names fail, the null
    // result is kept too and is not tried again.
    static const locale_t locale = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
        return l ? l : newlocale(LC_CTYPE_MASK, "en_US.UTF-8", locale_t(0));
    }();
    return locale;
}

char32_t ChangeCase(char32_t c, bool upper) {
    // The mapping turns one code point into one, so a letter whose capital would be several
    // letters cannot expand.
    if (const locale_t l = Utf8Locale())
        return static_cast<char32_t>(upper ? towupper_l(static_cast<wint_t>(c), l)
                                           : towlower_l(static_cast<wint_t>(c), l));
    if (upper && c >= 'a' && c <= 'z')
        return c - 'a' + 'A';
    if (!upper && c >= 'A' && c <= 'Z')
        return c - 'A' + 'a';
    return c;
}

// The first character changed, the rest as it is. A text that does not start with a whole
// UTF-8 character is left alone.
std::string ChangeFirst(std::string_view text, bool upper) {
    if (text.empty())
        return {};
    const auto [first, length] = FirstCodePoint(text);
    if (length == 0)
        return std::string(text);
    std::string out;
    // A changed letter can need more bytes than before: U+0250 takes two, its capital U+2C6F
    // three. The spare room only avoids a reallocation.
    out.reserve(text.size() + 2);
    AppendUtf8(out, ChangeCase(first, upper));
    out.append(text.substr(length));
    return out;
}

}  // namespace

// Text starting with a digit or another character without case comes back unchanged, as does one
// starting with a malformed byte sequence.
std::string BLTools::FirstCharToLower(std::string_view text) {
    return ChangeFirst(text, false);
}
std::string BLTools::FirstCharToUpper(std::string_view text) {
    return ChangeFirst(text, true);
}
