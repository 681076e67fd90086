/*
 * Converts cell text into typed values for row kinds that fill their own fields. A getter first
 * lets Choose pick the cell or its default, then hands the chosen text on: numbers go through
 * ZeroWhenEmpty to ConvertString, lists and dictionaries are split first. Differently spelled
 * getters for the same type forward to one implementation, so they cannot drift apart.
 */
#include "game/tables/TableRowFieldParser.h"

namespace Tables {

namespace {

template <class T>
T ZeroWhenEmpty(std::string_view chosen) {
    // Zero stands in only for an empty text. An empty cell with default "7" gives 7, with no
    // default 0, while "abc" reaches ConvertString and throws.
    return chosen.empty() ? T{0} : TableRowFieldParser::ConvertString<T>(chosen);
}

}  // namespace

std::invalid_argument TableRowFieldParser::NotConvertible(std::string_view text,
                                                          std::string_view kind) {
    return std::invalid_argument("\"" + std::string(text) + "\" is not " + std::string(kind));
}

std::string TableRowFieldParser::Get_String(std::string_view cell, std::string_view def) {
    return std::string(Choose(cell, def));
}
std::string TableRowFieldParser::Get_string(std::string_view cell, std::string_view def) {
    return Get_String(cell, def);
}

std::int32_t TableRowFieldParser::Get_int(std::string_view cell, std::string_view def) {
    return ZeroWhenEmpty<std::int32_t>(Choose(cell, def));
}
std::int32_t TableRowFieldParser::Get_Int32(std::string_view cell, std::string_view def) {
    return Get_int(cell, def);
}
std::int64_t TableRowFieldParser::Get_long(std::string_view cell, std::string_view def) {
    return ZeroWhenEmpty<std::int64_t>(Choose(cell, def));
}
std::uint32_t TableRowFieldParser::Get_uint(std::string_view cell, std::string_view def) {
    return ZeroWhenEmpty<std::uint32_t>(Choose(cell, def));
}

double TableRowFieldParser::Get_double(std::string_view cell, std::string_view def) {
    return ZeroWhenEmpty<double>(Choose(cell, def));
}
double TableRowFieldParser::Get_number(std::string_view cell, std::string_view def) {
    return Get_double(cell, def);
}
double TableRowFieldParser::Get_Number(std::string_view cell, std::string_view def) {
    return Get_double(cell, def);
}
float TableRowFieldParser::Get_float(std::string_view cell, std::string_view def) {
    return ZeroWhenEmpty<float>(Choose(cell, def));
}

bool TableRowFieldParser::Get_Boolean(std::string_view cell, std::string_view def) {
    // The words are tried first, then the integer. "2" is no boolean word, so Get_int makes it
    // true; cell and default both empty give 0 and so false; "abc" throws from Get_int, and the
    // message therefore speaks of a signed integer.
    if (auto b = NumberText::ParseBool(Choose(cell, def)))
        return *b;
    return Get_int(cell, def) != 0;
}
bool TableRowFieldParser::Get_bool(std::string_view cell, std::string_view def) {
    return Get_Boolean(cell, def);
}

std::vector<std::string> TableRowFieldParser::Get_string_array(std::string_view cell,
                                                               std::string_view def) {
    // An empty text is one empty piece, as a split that keeps empty pieces gives.
    return NumberText::Split(Choose(cell, def), ",");
}

std::map<std::string, std::int32_t> TableRowFieldParser::Get_Dictionary_string_int(
    std::string_view cell, std::string_view def) {
    // "a:1,b:2,a:3" gives a=3 and b=2; in "a:1:9" the third part is ignored.
    return GetDictionary<std::string, std::int32_t>(cell, def);
}

}  // namespace Tables
