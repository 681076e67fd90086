/*
 * Writes and reads float and double text through the C library's snprintf, strtof and strtod,
 * reporting results the way <charconv> does. Writing settles the sign, nan, infinity and zero
 * first, then searches for the shortest digits that read back as the same value and lays them out
 * in fixed or scientific form. Reading finds the end of the number with its own scan and gives
 * just that span to the C parser. The public overloads only choose the type for the shared
 * templates.
 */
#include "engine/core/FloatChars.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace engine {

namespace {

template <class T>
T ReadBack(const char* text) {
    // A float is parsed as a float: going through double and narrowing would round twice and could
    // land on a neighbouring value.
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

// Copies the whole text or nothing, and adds no terminating zero.
std::to_chars_result Put(char* first, char* last, const char* text, std::size_t n) {
    if (static_cast<std::size_t>(last - first) < n)
        return {last, std::errc::value_too_large};
    std::memcpy(first, text, n);
    return {first + n, std::errc()};
}

// The shortest decimal digits that read back as value (positive and finite), nearest to it
// among those of that length: digits (no point) and the power of ten of the first one.
template <class T>
void ShortestDigits(T value, std::string& digits, int& exponent) {
    // With max_digits10 digits (9 for float, 17 for double) the nearest text reads back exactly,
    // so the loop ends with a result.
    constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
    char text[64];
    for (int precision = 1; precision <= kMaxDigits; ++precision) {
        // One digit stands before the point, hence precision - 1 after it: 1234.5 at precision 5
        // prints 1.2345e+03, giving digits 12345 and exponent 3.
        std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
        char* e = std::strchr(text, 'e');
        exponent = std::atoi(e + 1);
        std::string nearest(text, static_cast<std::size_t>(e - text));
        if (nearest.size() > 1)
            nearest.erase(1, 1);  // the point
        if (ReadBack<T>(text) == value || precision == kMaxDigits) {
            digits = nearest;
            return;
        }
        // Next to a power of two the interval that reads back is lopsided: the nearest text of
        // this length can miss it while its neighbour on the wide side is inside.
        for (int step : {-1, 1}) {
            std::string other = nearest;
            int i = static_cast<int>(other.size()) - 1;
            // Stepping up carries through nines, 1299 to 1300; all nines would need a higher
            // exponent, so that neighbour is skipped.
            if (step > 0) {
                while (i >= 0 && other[i] == '9')
                    other[i--] = '0';
                if (i < 0)
                    continue;
                ++other[i];
            } else {
                if (other.find_first_not_of('0', 1) == std::string::npos && other[0] == '1')
                    continue;  // would lose a digit: that shorter length was tried already
                // Stepping down borrows through zeros, 1300 to 1299.
                while (other[i] == '0')
                    other[i--] = '9';
                --other[i];
            }
            char candidate[64];
            std::snprintf(candidate, sizeof candidate, "%c.%se%d", other[0], other.c_str() + 1,
                          exponent);
            if (ReadBack<T>(candidate) == value) {
                digits = other;
                return;
            }
        }
    }
}

template <class T>
std::to_chars_result ToChars(char* first, char* last, T value) {
    // The sign bit also catches negative zero, which a comparison with 0 misses: it is written as
    // -0.
    const bool negative = std::signbit(value);
    std::string out = negative ? "-" : "";
    if (std::isnan(value))
        out += "nan";
    else if (std::isinf(value))
        out += "inf";
    else if (value == 0)
        out += "0";
    if (out.size() > (negative ? 1u : 0u))
        return Put(first, last, out.data(), out.size());

    const T magnitude = negative ? -value : value;
    std::string digits;
    int exponent = 0;
    ShortestDigits(magnitude, digits, exponent);
    const int count = static_cast<int>(digits.size());

    std::string scientific = digits.substr(0, 1);
    if (count > 1)
        scientific += "." + digits.substr(1);
    char power[16];
    // The exponent has a sign and at least two digits, as in 1e+05.
    std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += power;

    std::string fixed;
    if (exponent + 1 >= count) {
        // Zeros fill the places the digits leave: the exact whole number is as long and nearer.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(magnitude));
        fixed = whole;
    } else if (exponent >= 0) {
        // Digits 12345 with exponent 3 split after the fourth digit: 1234.5.
        fixed = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    } else {
        // Digits 123 with exponent -3 get two zeros after the point: 0.00123.
        fixed = "0." + std::string(-exponent - 1, '0') + digits;
    }
    // A tie goes to fixed: 10000 and 1e+04 are both five characters, so 10000 is written, while
    // 100000 becomes 1e+05.
    out += fixed.size() <= scientific.size() ? fixed : scientific;
    return Put(first, last, out.data(), out.size());
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The word must be given in lower case, since only the text is folded.
bool StartsNoCase(const char* at, const char* last, const char* word) {
    const std::size_t n = std::strlen(word);
    if (static_cast<std::size_t>(last - at) < n)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = at[i] >= 'A' && at[i] <= 'Z' ? static_cast<char>(at[i] - 'A' + 'a') : at[i];
        if (c != word[i])
            return false;
    }
    return true;
}

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    const char* at = first;
    const bool negative = at < last && *at == '-';
    if (negative)
        ++at;
    const T sign = negative ? T(-1) : T(1);

    if (StartsNoCase(at, last, "inf")) {
        // The long spelling is tried first; a partial one such as "infin" consumes just "inf".
        at += StartsNoCase(at, last, "infinity") ? 8 : 3;
        value = sign * std::numeric_limits<T>::infinity();
        return {at, std::errc()};
    }
    if (StartsNoCase(at, last, "nan")) {
        at += 3;
        // "nan(" letters, digits and underscores ")" as one; without the ')' only "nan" counts.
        if (at < last && *at == '(') {
            const char* p = at + 1;
            while (p < last && (IsDigit(*p) || *p == '_' || (*p >= 'a' && *p <= 'z') ||
                                (*p >= 'A' && *p <= 'Z')))
                ++p;
            if (p < last && *p == ')')
                at = p + 1;
        }
        // The sign is copied on, because multiplying a nan by -1 need not change its sign.
        value = std::copysign(std::numeric_limits<T>::quiet_NaN(), sign);
        return {at, std::errc()};
    }

    const char* p = at;
    // Remembers whether a digit before the exponent was other than 0, to tell a true zero such as
    // 0.00 from a number too small to hold.
    bool nonzero = false;
    bool anyDigit = false;
    while (p < last && IsDigit(*p)) {
        nonzero |= *p != '0';
        anyDigit = true;
        ++p;
    }
    if (p < last && *p == '.') {
        ++p;
        while (p < last && IsDigit(*p)) {
            nonzero |= *p != '0';
            anyDigit = true;
            ++p;
        }
    }
    // The returned position is the start, before a minus sign already stepped over; a leading plus
    // also ends up here.
    if (!anyDigit)
        return {first, std::errc::invalid_argument};
    // An exponent counts only with at least one digit; otherwise the number ends before the 'e'.
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < last && (*q == '+' || *q == '-'))
            ++q;
        if (q < last && IsDigit(*q)) {
            while (q < last && IsDigit(*q))
                ++q;
            p = q;
        }
    }

    // The copy supplies the terminating zero the C parser needs and keeps it to the scanned span:
    // from "0x10" it gets only "0", not a hexadecimal number.
    const std::string text(first, p);
    const T parsed = ReadBack<T>(text.c_str());
    // Overflow reads as infinity and underflow as zero despite nonzero digits; value is then left
    // untouched, but the position still moves past the number.
    if (std::isinf(parsed) || (parsed == 0 && nonzero))
        return {p, std::errc::result_out_of_range};
    value = parsed;
    return {p, std::errc()};
}

}  // namespace

std::to_chars_result PortableToChars(char* first, char* last, float value) {
    return ToChars(first, last, value);
}

std::to_chars_result PortableToChars(char* first, char* last, double value) {
    return ToChars(first, last, value);
}

std::from_chars_result PortableFromChars(const char* first, const char* last, float& value) {
    return FromChars(first, last, value);
}

std::from_chars_result PortableFromChars(const char* first, const char* last, double& value) {
    return FromChars(first, last, value);
}

}  // namespace engine
