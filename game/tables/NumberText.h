#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/FloatChars.h"

namespace Tables {

// The one number grammar of every table, the configuration and the save file, independent of the
// machine's locale (a point is the decimal separator everywhere):
//   integers  [blanks][+|-]digits[blanks], in range of the target type
//   floats    [blanks][+|-](digits[.digits]|.digits)[(e|E)[+|-]digits][blanks], or inf / nan
// Anything else, a value out of range included, does not parse.
class NumberText {
public:
    template <class T>
    static std::optional<T> ParseInt(std::string_view text) {
        static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
        text = TrimBlanks(text);
        if (!StripPlus(text))
            return std::nullopt;
        T value{};
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
        if (ec != std::errc() || ptr != end)
            return std::nullopt;
        return value;
    }

    template <class T>
    static std::optional<T> ParseFloat(std::string_view text) {
        static_assert(std::is_floating_point_v<T>);
        text = TrimBlanks(text);
        if (!StripPlus(text))
            return std::nullopt;
        T value{};
        const char* end = text.data() + text.size();
        auto [ptr, ec] = engine::FloatFromChars(text.data(), end, value);
        if (ec != std::errc() || ptr != end)
            return std::nullopt;
        return value;
    }

    // true or false in any letter case, blanks around allowed.
    static std::optional<bool> ParseBool(std::string_view text);

    // The shortest text that reads back as exactly the same value (0.1 stays 0.1, 1e-07 stays
    // 1e-07); -0 keeps its sign, non-finite values read inf, -inf and nan.
    static std::string Format(float value);
    static std::string Format(double value);
    static void Append(std::string& out, float value);
    static void Append(std::string& out, double value);
    template <class T>
    static void AppendInt(std::string& out, T value) {
        char buf[24];
        auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
        out.append(buf, ptr);
    }

    // Space, tab and the other ASCII white-space characters at both ends.
    static std::string_view TrimBlanks(std::string_view text);
    // White space at both ends as a text editor sees it: the ASCII kinds plus the Unicode spaces
    // (no-break, ideographic and the like) written in UTF-8.
    static std::string_view Trim(std::string_view text);
    static bool IsWhiteSpace(std::string_view text) { return Trim(text).empty(); }

    // Splits at every separator character; empty pieces are kept unless dropEmpty.
    static std::vector<std::string> Split(std::string_view text, std::string_view separators,
                                          bool dropEmpty = false);

private:
    // from_chars takes no '+'; one is allowed before a digit or a point.
    static bool StripPlus(std::string_view& text) {
        if (!text.empty() && text.front() == '+') {
            text.remove_prefix(1);
            if (text.empty() || text.front() == '-' || text.front() == '+')
                return false;
        }
        return !text.empty();
    }
};

}  // namespace Tables
