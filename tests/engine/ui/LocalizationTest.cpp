/*
 * Checks the CSV reader, then the texts that look up their terms in a loaded table. Label builds a
 * canvas with one localized text; the tests switch the language or load another table through the
 * shared Localization object and read the result with TextOf. They count on starting with a table
 * loaded and English, its first language, current.
 */
#include <gtest/gtest.h>

#include "engine/ui/Localization.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTest.h"

namespace {

using engine::GameObject;
using engine::Localization;
using engine::LocalizedText;

TEST(CsvTest, QuotedCellsKeepCommasQuotesAndLineBreaks) {
    // Mixes CRLF and LF row ends with a line feed inside quotes, which must not end the row. The
    // last row, "d,", has no line end and still yields an empty second cell.
    const auto rows = engine::ParseCsv(
        "\xEF\xBB\xBFKey,English\r\na,\"x, y\"\r\nb,\"say \"\"hi\"\"\"\n\nc,\"one\ntwo\"\nd,");
    ASSERT_EQ(rows.size(), 5u) << "the blank line is no row";
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Key", "English"})) << "byte order mark dropped";
    EXPECT_EQ(rows[1][1], "x, y");
    EXPECT_EQ(rows[2][1], "say \"hi\"");
    EXPECT_EQ(rows[3][1], "one\ntwo");
    EXPECT_EQ(rows[4], (std::vector<std::string>{"d", ""}));
}

class LocalizationTest : public testsupport::UiTest {
protected:
    // Each call makes a canvas of its own. The term is pasted into the JSON as it stands, so it
    // must hold no quote or backslash.
    GameObject* Label(const char* term, bool active = true) {
        GameObject* go = Build(std::string(R"({"name": "Canvas", "components": [{"type": "Canvas"}],
          "children": [{"name": "Label", "active": )") +
                               (active ? "true" : "false") +
                               R"(, "components": [{"type": "RectTransform"}, {"type": "Text"},
            {"type": "LocalizedText", "term": ")" +
                               term + R"("}]}]})");
        return go->transform()->Find("Label")->gameObject();
    }
    static std::string TextOf(GameObject* go) { return go->GetComponent<engine::Text>()->text; }
};

TEST_F(LocalizationTest, SwitchingLanguageChangesEveryLocalizedTextAtOnce) {
    Localization& loc = Localization::Instance();
    EXPECT_EQ(loc.languages(), (std::vector<std::string>{"English", "Chinese"}));
    EXPECT_EQ(loc.CurrentLanguage(), "English");
    GameObject* hello = Label("Test/Hello");
    GameObject* lines = Label("Test/TwoLines");
    GameObject* hidden = Label("Test/Quoted", false);
    EXPECT_EQ(TextOf(hello), "Hello");
    EXPECT_EQ(TextOf(lines), "First line\nSecond line");

    EXPECT_TRUE(loc.SetCurrentLanguage("Chinese"));
    EXPECT_EQ(TextOf(hello), "你好");
    EXPECT_EQ(TextOf(lines), "第一行\n第二行");
    hidden->SetActive(true);
    EXPECT_EQ(TextOf(hidden), "先说“嗨”，再走") << "a hidden text wakes in the current language";

    EXPECT_TRUE(loc.SetCurrentLanguage("English"));
    EXPECT_EQ(TextOf(hello), "Hello");
    EXPECT_EQ(TextOf(hidden), "Say \"hi\", then go");

    EXPECT_FALSE(loc.SetCurrentLanguage("Klingon"));
    EXPECT_EQ(loc.CurrentLanguage(), "English");
    EXPECT_TRUE(log().Contains("no language 'Klingon'"));
}

TEST_F(LocalizationTest, NamedParametersAppearInTheMessage) {
    GameObject* award = Label("Test/Award", false);  // panels wait hidden until they show
    auto* text = award->GetComponent<LocalizedText>();
    text->SetParameterValue("GetValue", "128");
    // A plain SetParameterValue is followed by Apply to show the value; passing true, as below,
    // shows it at once. Both work while the label is hidden.
    text->Apply();
    EXPECT_EQ(TextOf(award), "You made 128, well done!");
    text->SetParameterValue("GetValue", "256", true);
    EXPECT_EQ(TextOf(award), "You made 256, well done!");
    award->SetActive(true);
    // The switch must fill the new language's message with the value set earlier, 256.
    Localization::Instance().SetCurrentLanguage("Chinese");
    EXPECT_EQ(TextOf(award), "你合成了256，太棒了！");
}

TEST_F(LocalizationTest, MissingTermsShowTheirKeyAndLogOnce) {
    GameObject* a = Label("Test/Nope");
    GameObject* b = Label("Test/Nope");
    EXPECT_EQ(TextOf(a), "Test/Nope");
    EXPECT_EQ(TextOf(b), "Test/Nope");
    Localization::Instance().SetCurrentLanguage("Chinese");
    int lines = 0;
    // Two labels and two languages look the term up, so a message per lookup would give more than
    // one line.
    for (const auto& l : log().Captured())
        lines += l.text.find("no term 'Test/Nope'") != std::string::npos;
    EXPECT_EQ(lines, 1);

    // An empty cell falls back to the first language.
    EXPECT_EQ(Localization::Instance().GetTranslation("Test/EnglishOnly"), "Only in English");
}

TEST_F(LocalizationTest, ATableWithoutHeaderLeavesKeysShowing) {
    Localization& loc = Localization::Instance();
    EXPECT_FALSE(loc.LoadCsv("", "broken"));
    EXPECT_TRUE(log().Contains("broken: no header"));
    // The failed load also drops the table that was there, so a known term comes back as its own
    // key.
    EXPECT_EQ(loc.GetTranslation("Test/Hello"), "Test/Hello");
    EXPECT_TRUE(loc.LoadCsv("Key,English,Chinese\n,orphan,\nk,v,w\nk,again,x\n", "dupes"));
    // The first row for a key wins. Messages count the header as row 1, so the row without a key
    // is row 2.
    EXPECT_EQ(loc.GetTranslation("k"), "v");
    EXPECT_TRUE(log().Contains("dupes: row 2 has no key"));
    EXPECT_TRUE(log().Contains("dupes: term 'k' appears twice"));
}

}  // namespace
