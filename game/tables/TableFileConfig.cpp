/*
 * Turns the raw bytes of a table stream into UTF-8 text. Decode first lets a byte-order mark
 * override the requested encoding, then sends UTF-16 through FromUtf16 and widens Latin-1 bytes
 * one by one, both writing through AppendUtf8. UTF-8 bytes are copied unchanged.
 */
#include "game/tables/TableFileConfig.h"

#include <cstdint>

namespace Tables {

namespace {

// The lead byte carries the length and top bits, and each later byte six more bits: U+20AC becomes
// E2 82 AC. Surrogates are not filtered here; FromUtf16 replaces them beforehand.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string FromUtf16(std::string_view bytes, bool littleEndian) {
    constexpr std::uint32_t kReplacement = 0xFFFD;
    std::string out;
    out.reserve(bytes.size());
    const auto unit = [&](std::size_t i) -> std::uint32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return littleEndian ? (a | (b << 8)) : ((a << 8) | b);
    };
    std::size_t i = 0;
    // Stops when fewer than two bytes remain, so unit(i) never reads past the end.
    for (; i + 1 < bytes.size(); i += 2) {
        const std::uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 3 < bytes.size()) {
                const std::uint32_t low = unit(i + 2);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    // Each half supplies ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
                    // U+1F600.
                    AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                    // Together with the loop's own step this skips both units of the pair.
                    i += 2;
                    continue;
                }
            }
            // Only the unpaired high surrogate is consumed, so the unit after it is still decoded
            // on its own.
            AppendUtf8(out, kReplacement);
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    if (i < bytes.size())
        AppendUtf8(out, kReplacement);  // a lone trailing byte
    return out;
}

}  // namespace

std::string TableFileConfig::Decode(std::string_view bytes, TableFileEncoding encoding) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
        encoding = TableFileEncoding::UTF8;
    } else if (bytes.starts_with("\xFF\xFE")) {
        bytes.remove_prefix(2);
        encoding = TableFileEncoding::UTF16LE;
    } else if (bytes.starts_with("\xFE\xFF")) {
        bytes.remove_prefix(2);
        encoding = TableFileEncoding::UTF16BE;
    }
    switch (encoding) {
        case TableFileEncoding::UTF16LE:
            return FromUtf16(bytes, true);
        case TableFileEncoding::UTF16BE:
            return FromUtf16(bytes, false);
        case TableFileEncoding::Latin1: {
            std::string out;
            out.reserve(bytes.size());
            // Latin-1 byte values equal their code points; going through unsigned char keeps bytes
            // from 0x80 up from turning into huge values.
            for (char c : bytes)
                AppendUtf8(out, static_cast<unsigned char>(c));
            return out;
        }
        case TableFileEncoding::UTF8:
            break;
    }
    return std::string(bytes);
}

}  // namespace Tables
