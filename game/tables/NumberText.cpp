/*
 * Parses and prints numbers and booleans, and trims and splits text, without shared state. Number
 * and boolean parsing strips ASCII blanks only, through TrimBlanks, while Trim also removes
 * Unicode spaces by way of SpaceAt and SpaceBefore. Both trims return views into the caller's
 * text, which must outlive them; Split returns copies.
 */
#include "game/tables/NumberText.h"

namespace Tables {

namespace {

bool IsAsciiSpace(char c) {
    // The range from tab to CR also takes in line feed, vertical tab and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Byte length of the white-space character starting at s[i] (reading forwards), or 0.
std::size_t SpaceAt(std::string_view s, std::size_t i) {
    // Plain char may be signed, and a negative value would never equal 0xC2 and the like.
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    // The caller must pass i below s.size(); left keeps the longer patterns from reading past the
    // end.
    const std::size_t left = s.size() - i;
    if (IsAsciiSpace(s[i]))
        return 1;
    if (left >= 2 && b(0) == 0xC2 && (b(1) == 0x85 || b(1) == 0xA0))
        return 2;
    if (left < 3)
        return 0;
    if (b(0) == 0xE1 && b(1) == 0x9A && b(2) == 0x80)
        return 3;  // U+1680
    if (b(0) == 0xE2 && b(1) == 0x80 &&
        ((b(2) >= 0x80 && b(2) <= 0x8A) || b(2) == 0xA8 || b(2) == 0xA9 || b(2) == 0xAF))
        return 3;  // U+2000..200A, 2028, 2029, 202F
    if (b(0) == 0xE2 && b(1) == 0x81 && b(2) == 0x9F)
        return 3;  // U+205F
    if (b(0) == 0xE3 && b(1) == 0x80 && b(2) == 0x80)
        return 3;  // U+3000
    return 0;
}

// Byte length of the white-space character ending just before s[end], or 0.
std::size_t SpaceBefore(std::string_view s, std::size_t end) {
    // Tries each length and accepts only an exact match, so a lone continuation byte is not taken
    // for a space. For E3 80 80, lengths 1 and 2 fail and 3 matches.
    for (std::size_t len = 1; len <= 3 && len <= end; ++len) {
        if (SpaceAt(s.substr(0, end), end - len) == len)
            return len;
    }
    return 0;
}

// Works in the value's own type: 0.1f widened to double would need 0.10000000149011612 to read
// back exactly.
template <class T>
void AppendFloat(std::string& out, T value) {
    char buf[64];
    auto [ptr, ec] = engine::FloatToChars(buf, buf + sizeof buf, value);
    out.append(buf, ptr);
}

}  // namespace

std::optional<bool> NumberText::ParseBool(std::string_view text) {
    text = TrimBlanks(text);
    // Only text is folded, so word must be given in lower case.
    const auto equalsNoCase = [&](std::string_view word) {
        if (text.size() != word.size())
            return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            char c = text[i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            if (c != word[i])
                return false;
        }
        return true;
    };
    if (equalsNoCase("true"))
        return true;
    if (equalsNoCase("false"))
        return false;
    return std::nullopt;
}

std::string NumberText::Format(float value) {
    std::string s;
    Append(s, value);
    return s;
}

std::string NumberText::Format(double value) {
    std::string s;
    Append(s, value);
    return s;
}

void NumberText::Append(std::string& out, float value) {
    AppendFloat(out, value);
}
void NumberText::Append(std::string& out, double value) {
    AppendFloat(out, value);
}

std::string_view NumberText::TrimBlanks(std::string_view text) {
    while (!text.empty() && IsAsciiSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsAsciiSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view NumberText::Trim(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t n = SpaceAt(text, begin);
        if (n == 0)
            break;
        begin += n;
    }
    std::size_t end = text.size();
    while (end > begin) {
        const std::size_t n = SpaceBefore(text, end);
        // Keeps end from passing begin, which would make the length below wrap around.
        if (n == 0 || end - n < begin)
            break;
        end -= n;
    }
    return text.substr(begin, end - begin);
}

std::vector<std::string> NumberText::Split(std::string_view text, std::string_view separators,
                                           bool dropEmpty) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        // The separators are a set of single characters, not one string.
        const std::size_t at = text.find_first_of(separators, start);
        const std::string_view piece =
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        if (!dropEmpty || !piece.empty())
            pieces.emplace_back(piece);
        if (at == std::string_view::npos)
            break;
        // May equal text.size(), where substr still gives an empty piece: "3|" splits into "3" and
        // "", and an empty text into one empty piece.
        start = at + 1;
    }
    return pieces;
}

}  // namespace Tables
