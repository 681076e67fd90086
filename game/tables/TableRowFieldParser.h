#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/tables/NumberText.h"

namespace Tables {

// Typed cell conversions for row kinds that fill fields of their own. Each takes the cell text
// and a default text; the default is used when the cell is empty. A text that does not convert
// throws std::invalid_argument naming the text and the wanted kind.
class TableRowFieldParser {
public:
    virtual ~TableRowFieldParser() = default;

    static std::string Get_String(std::string_view cell, std::string_view def = {});
    static std::string Get_string(std::string_view cell, std::string_view def = {});
    // Empty gives 0.
    static std::int32_t Get_int(std::string_view cell, std::string_view def = {});
    static std::int32_t Get_Int32(std::string_view cell, std::string_view def = {});
    static std::int64_t Get_long(std::string_view cell, std::string_view def = {});
    static std::uint32_t Get_uint(std::string_view cell, std::string_view def = {});
    static double Get_double(std::string_view cell, std::string_view def = {});
    static double Get_number(std::string_view cell, std::string_view def = {});
    static double Get_Number(std::string_view cell, std::string_view def = {});
    static float Get_float(std::string_view cell, std::string_view def = {});
    // true / false in any letter case, else an integer compared with 0.
    static bool Get_Boolean(std::string_view cell, std::string_view def = {});
    static bool Get_bool(std::string_view cell, std::string_view def = {});
    // Split at every ',' with empty pieces kept; an empty text gives one empty piece.
    static std::vector<std::string> Get_string_array(std::string_view cell,
                                                     std::string_view def = {});
    // "k:v,k:v": empty pieces and parts dropped, a later equal key wins. A piece without a value
    // throws std::out_of_range.
    template <class K, class V>
    static std::map<K, V> GetDictionary(std::string_view cell, std::string_view def = {}) {
        std::map<K, V> out;
        for (const std::string& piece : NumberText::Split(Choose(cell, def), ",", true)) {
            const std::vector<std::string> parts = NumberText::Split(piece, ":", true);
            if (parts.size() < 2)
                throw std::out_of_range("dictionary entry without a value: \"" + piece + "\"");
            out.insert_or_assign(ConvertString<K>(parts[0]), ConvertString<V>(parts[1]));
        }
        return out;
    }
    static std::map<std::string, std::int32_t> Get_Dictionary_string_int(std::string_view cell,
                                                                         std::string_view def = {});

    // The standard conversion of a text to T (text, bool, integers, floats).
    template <class T>
    static T ConvertString(std::string_view text) {
        if constexpr (std::is_same_v<T, std::string>) {
            return std::string(text);
        } else if constexpr (std::is_same_v<T, bool>) {
            if (auto b = NumberText::ParseBool(text))
                return *b;
            throw NotConvertible(text, "a boolean");
        } else if constexpr (std::is_integral_v<T>) {
            if (auto v = NumberText::ParseInt<T>(text))
                return *v;
            throw NotConvertible(text,
                                 std::is_signed_v<T> ? "a signed integer" : "an unsigned integer");
        } else if constexpr (std::is_floating_point_v<T>) {
            if (auto v = NumberText::ParseFloat<T>(text))
                return *v;
            throw NotConvertible(text, "a number");
        } else {
            static_assert(!sizeof(T), "no conversion from text to this kind");
        }
    }

protected:
    // The cell when it is not empty, else the default.
    static std::string_view Choose(std::string_view cell, std::string_view def) {
        return cell.empty() ? def : cell;
    }
    static std::invalid_argument NotConvertible(std::string_view text, std::string_view kind);
};

}  // namespace Tables
