#include "engine/core/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, ReadsCodePointsAndTurnsBrokenBytesIntoReplacementCharacters) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    const Case cases[] = {
        {"Ab", U"Ab"},
        {"合成", U"合成"},
        {"\xF0\x9F\x8E\x88!", U"\U0001F388!"},
        {"\xFF"
         "a",
         U"\uFFFDa"},
        {"\xE5\x90", U"\uFFFD\uFFFD"},  // cut short at the end
        {"\xE5"
         "a",
         U"\uFFFDa"},                 // continuation missing
        {"\xED\xA0\x80", U"\uFFFD"},  // a surrogate is not a character
        {"\xC3", U"\uFFFD"},
    };
    for (const Case& c : cases) {
        std::u32string out;
        for (std::size_t at = 0; at < c.text.size();)
            out += engine::NextCodePoint(c.text, at);
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

TEST(Utf8Test, AQuoteForAMessageIsCutShortBetweenCharacters) {
    EXPECT_EQ(engine::QuotedForMessage("short", 8), "\"short\"");
    EXPECT_EQ(engine::QuotedForMessage("abcdefghij", 4), "\"abcd...\" (cut short, 10 characters)");
    // Four bytes in, the cut would fall inside the second three-byte character.
    EXPECT_EQ(engine::QuotedForMessage("合成合成", 4), "\"合...\" (cut short, 12 characters)");
}

}  // namespace
