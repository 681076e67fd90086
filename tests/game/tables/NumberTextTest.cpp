/*
 * Checks the text helpers that parse numbers and booleans, trim white space and split cells.
 * Parsing returns an empty optional for text it refuses, so bad input is told apart from a real
 * zero.
 */
#include "game/tables/NumberText.h"

#include <gtest/gtest.h>

namespace {

using Tables::NumberText;

TEST(NumberText, OneGrammarForEveryNumber) {
    // An integer takes no fraction or exponent, so "1e3" is refused although its value is whole.
    // 2147483648 is one above the int maximum and parses only as a double. The lowest int is
    // written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
    const struct {
        const char* text;
        std::optional<int> asInt;
        std::optional<double> asDouble;
    } cases[] = {
        {"12", 12, 12.0},
        {" +12\t", 12, 12.0},
        {"-0", 0, -0.0},
        {"1.5", {}, 1.5},
        {".5", {}, 0.5},
        {"1e3", {}, 1000.0},
        {"", {}, {}},
        {" ", {}, {}},
        {"+", {}, {}},
        {"+-1", {}, {}},
        {"--1", {}, {}},
        {"1 2", {}, {}},
        {"0x1A", {}, {}},
        {"1,5", {}, {}},
        {"2147483648", {}, 2147483648.0},
        {"-2147483648", -2147483647 - 1, -2147483648.0},
        {"1e400", {}, {}},
        {"１", {}, {}},  // a full-width digit is not a digit
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberText::ParseInt<int>(c.text), c.asInt) << '"' << c.text << '"';
        EXPECT_EQ(NumberText::ParseFloat<double>(c.text), c.asDouble) << '"' << c.text << '"';
    }
    // A minus sign is refused for an unsigned type instead of wrapping round to 4294967295.
    EXPECT_EQ(NumberText::ParseInt<unsigned>("-1"), std::nullopt);
    EXPECT_EQ(NumberText::ParseBool(" FALSE "), false);
    EXPECT_EQ(NumberText::ParseBool("1"), std::nullopt);
}

TEST(NumberText, TrimKnowsUnicodeSpaces) {
    // Spaces are matched as whole UTF-8 sequences. The ideographic comma differs from the
    // ideographic space only in its last byte, 81 against 80, so comparing single bytes would
    // damage it.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"  a b \r", "a b"},
        {"\xC2\xA0x\xC2\xA0", "x"},          // no-break space
        {"\xE3\x80\x80\xE3\x80\x80y", "y"},  // ideographic space
        {"\xE2\x80\x83z\xE2\x80\xAF", "z"},  // em space, narrow no-break space
        {"\xE3\x80\x81", "\xE3\x80\x81"},    // an ideographic comma is no space
        {"\xC2", "\xC2"},                    // a cut-off sequence stays
        {" \xE3\x80\x80 ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberText::Trim(c.in), c.out) << c.in;
}

TEST(NumberText, SplitKeepsOrDropsEmptyPieces) {
    EXPECT_EQ(NumberText::Split("a,,b,", ","), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(NumberText::Split("a,,b,", ",", true), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(NumberText::Split("", ","), (std::vector<std::string>{""}));
    // Each character of the second argument separates by itself; ";|" is not one two-character
    // separator.
    EXPECT_EQ(NumberText::Split("a;b|c", ";|"), (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
