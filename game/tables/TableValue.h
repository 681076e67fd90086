#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "game/tables/NumberText.h"

namespace Tables {

// A cell value or primary key as the table reader hands it out and compares it: a text, or (for
// TableObject) a double-precision number. Values of different kinds are never equal; numbers
// compare by value (0 equals -0, and nan equals nan so that a nan key can be found again).
class TableValue {
public:
    TableValue() = default;
    TableValue(std::string text) : value_(std::move(text)) {}
    TableValue(std::string_view text) : value_(std::string(text)) {}
    TableValue(const char* text) : value_(std::string(text)) {}
    template <class T>
    requires(std::is_arithmetic_v<T>) TableValue(T number)
        : value_(static_cast<double>(number)), converted_(IsConvertedKind<T>()) {}

    // Whether the number was handed in as one of the kinds a TableObject key lookup converts
    // to a double and forgives a miss for: an integer of 16 bits or more, a float or a bool. A
    // double, an 8-bit integer or a character is taken as it is.
    bool converted() const { return converted_; }

    bool IsText() const { return value_.index() == 0; }
    bool IsNumber() const { return value_.index() == 1; }
    const std::string& Text() const { return std::get<0>(value_); }
    double Number() const { return std::get<1>(value_); }

    // The value's text form: a text as it is, a number in its shortest round-trip form.
    std::string ToString() const { return IsText() ? Text() : NumberText::Format(Number()); }

    friend bool operator==(const TableValue& a, const TableValue& b) {
        return !Less(a, b) && !Less(b, a);
    }

    // A strict weak order for the key maps: texts before numbers, nan before other numbers.
    struct Order {
        bool operator()(const TableValue& a, const TableValue& b) const { return Less(a, b); }
    };

private:
    static bool Less(const TableValue& a, const TableValue& b);

    template <class T>
    static constexpr bool IsConvertedKind() {
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, float>) {
            return true;
        } else if constexpr (std::is_integral_v<T>) {
            return sizeof(T) >= 2 && !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char16_t> &&
                   !std::is_same_v<T, char32_t>;
        } else {
            return false;
        }
    }

    std::variant<std::string, double> value_;
    bool converted_ = false;
};

}  // namespace Tables
