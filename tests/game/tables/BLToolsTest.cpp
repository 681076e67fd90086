/*
 * Pins down how BLTools turns values into text and back, converts loose values to numbers, and
 * finds and changes objects in a scene tree. The text tests demand exact results whatever the
 * machine's locale, since saved positions pass through these functions. Bad input has two
 * outcomes: text that cannot be read throws invalid_argument, while missing parts and numbers out
 * of range throw out_of_range. The scene tests share one small tree, and those that remove
 * something step a frame before looking.
 */
#include "engine/core/Scene.h"
#include "game/tables/BLTools.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Vector3;

// The save file stores positions as text: every float must come back bit for bit.
TEST(BLToolsVectorText, RoundTripsAwkwardValues) {
    const float kMin = std::numeric_limits<float>::min();
    const float kMax = std::numeric_limits<float>::max();
    const float kDenorm = std::numeric_limits<float>::denorm_min();
    const struct {
        // A null text means that the spelling is left open and only the round trip is checked.
        Vector3 v;
        const char* text;
    } cases[] = {
        {{1.5f, -2, 0}, "1.5,-2,0"},
        {{0.1f, 0.2f, 0.3f}, "0.1,0.2,0.3"},
        {{-0.0f, 1e-7f, 123456.789f}, "-0,1e-07,123456.79"},
        {{1.25f, -3.5f, 0}, "1.25,-3.5,0"},
        {{0.5f, -1.2f, 0}, "0.5,-1.2,0"},
        {{kMin, kMax, kDenorm}, nullptr},
        {{1.6f, -1.6f, 9999}, "1.6,-1.6,9999"},
        {{16777216.0f, 3e38f, -1e-30f}, nullptr},
    };
    for (const auto& c : cases) {
        // The text is the shortest that reads back to the same float: 123456.789f is stored as
        // 123456.7890625, and 123456.79 is enough to find it again.
        const std::string text = BLTools::ToStr(c.v, ",");
        if (c.text) {
            EXPECT_EQ(text, c.text);
        }
        const Vector3 back = BLTools::ToVec3(text, ',');
        for (int i = 0; i < 3; ++i) {
            // Negative zero equals zero under ==, so a lost sign would pass the value check alone.
            EXPECT_EQ(std::signbit(back[i]), std::signbit(c.v[i])) << text;
            EXPECT_EQ(back[i], c.v[i]) << text;
        }
        EXPECT_EQ(BLTools::TryToVec3(text, ','), c.v) << text;
    }
    EXPECT_EQ(BLTools::ToStr(Vector3(1, 2, 3), " | "), "1 | 2 | 3");
}

// A machine whose language writes decimal commas must not change the save text: neither the
// C++ global locale nor (where one is installed) the C locale.
struct DecimalComma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The string holds the character with value 3, for groups of three digits. A stream using this
    // facet would write 12345.5 as 12.345,5.
    std::string do_grouping() const override { return "\3"; }
};

TEST(BLToolsVectorText, IgnoresTheMachineLocale) {
    // The locale owns the facet and deletes it, so there is no delete here. A locale built this
    // way has no name, so making it global leaves the C locale as it was.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    // Copied into a string because a later setlocale call may overwrite the buffer it returns.
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    // The first installed locale is used. If none is, the C locale stays unchanged and only the
    // C++ one is put to the test.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_ALL, name))
            break;
    EXPECT_EQ(BLTools::ToStr(Vector3(0.5f, -1.25f, 12345.5f), ","), "0.5,-1.25,12345.5");
    EXPECT_EQ(BLTools::ToVec3("0.5,-1.25,12345.5", ','), Vector3(0.5f, -1.25f, 12345.5f));
    // Both locales belong to the whole process and would otherwise leak into the tests that
    // follow.
    std::setlocale(LC_ALL, previousC.c_str());
    std::locale::global(previous);
}

TEST(BLToolsVectorText, ReadingEdgeCases) {
    EXPECT_EQ(BLTools::ToVec3("", ','), Vector3(0));
    EXPECT_EQ(BLTools::ToVec3("1,2,3,junk", ','), Vector3(1, 2, 3));  // beyond the third: ignored
    EXPECT_EQ(BLTools::ToVec3(" 1;+2;-3e2 ", ';'), Vector3(1, 2, -300));
    // Too few parts is a different error from a part that is no number. A number too large for a
    // float, such as 1e99, counts as unreadable text here.
    EXPECT_THROW(BLTools::ToVec3("1,2", ','), std::out_of_range);
    for (const char* bad : {"1,,3", "a,b,c", "1,2,3x", "0x1,2,3", "1.5.2,0,0", "1e99,0,0"})
        EXPECT_THROW(BLTools::ToVec3(bad, ','), std::invalid_argument) << bad;
    // The Try form turns both kinds of error into an empty optional. Empty text is no error and
    // still gives the zero vector.
    for (const char* bad : {"1,2", "1,,3", "a,b,c", "1e99,0,0", ","})
        EXPECT_EQ(BLTools::TryToVec3(bad, ','), std::nullopt) << bad;
    EXPECT_EQ(BLTools::TryToVec3("", ','), Vector3(0));
    EXPECT_EQ(BLTools::TryToVec3("1,2,3,junk", ','), Vector3(1, 2, 3));

    EXPECT_EQ(BLTools::ToVec3Int("4,-5,6", ','), glm::ivec3(4, -5, 6));
    EXPECT_EQ(BLTools::ToVec3Int("", ','), glm::ivec3(0));
    EXPECT_THROW(BLTools::ToVec3Int("1.5,0,0", ','), std::invalid_argument);
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    EXPECT_EQ(BLTools::ToVec3Int(Vector3(2.5f, 3.5f, -2.5f)), glm::ivec3(2, 4, -2));
    EXPECT_THROW(BLTools::ToVec3Int(Vector3(3e9f, 0, 0)), std::out_of_range);
    EXPECT_EQ(BLTools::ToStr(glm::ivec3(7, -8, 0), ","), "7,-8,0");
    // Unlike ToVec3Int, this cuts the fraction off, so 1.9 gives 1. It also never throws for these
    // values: those too large stop at the int limits and NaN becomes 0.
    EXPECT_EQ(BLTools::ToIntStr(Vector3(1.9f, -1.9f, 0.2f), ","), "1,-1,0");
    EXPECT_EQ(BLTools::ToIntStr(Vector3(1e20f, -1e20f, std::nanf("")), ","),
              "2147483647,-2147483648,0");
}

TEST(BLToolsConversions, NumbersFromAnyValue) {
    EXPECT_EQ(BLTools::ToInt(std::string("42")), 42);
    EXPECT_EQ(BLTools::ToInt(" -7 "), -7);
    // Rounds halves to even, as ToVec3Int does, so 2.5 gives 2 while 3.5 gives 4.
    EXPECT_EQ(BLTools::ToInt(2.5), 2);
    EXPECT_EQ(BLTools::ToInt(3.5f), 4);
    EXPECT_EQ(BLTools::ToInt(-0.5), 0);
    EXPECT_EQ(BLTools::ToInt(true), 1);
    // A null or an empty optional counts as 0, but an empty string is text without a number and
    // throws.
    EXPECT_EQ(BLTools::ToInt(nullptr), 0);
    EXPECT_EQ(BLTools::ToInt(std::optional<double>{}), 0);
    EXPECT_EQ(BLTools::ToLong(9000000000.4), 9000000000LL);
    EXPECT_EQ(BLTools::ToUint("4294967295"), 4294967295u);
    EXPECT_FLOAT_EQ(BLTools::ToFloat("0.1"), 0.1f);
    EXPECT_FLOAT_EQ(BLTools::ToFloat(7), 7.0f);
    EXPECT_THROW(BLTools::ToInt("1.5"), std::invalid_argument);
    EXPECT_THROW(BLTools::ToInt(""), std::invalid_argument);
    EXPECT_THROW(BLTools::ToInt(3e9), std::out_of_range);
    EXPECT_THROW(BLTools::ToInt(std::nan("")), std::out_of_range);
    EXPECT_THROW(BLTools::ToInt(std::int64_t{1} << 40), std::out_of_range);
    EXPECT_THROW(BLTools::ToUint(-1), std::out_of_range);
    EXPECT_THROW(BLTools::ToFloat(1e300), std::out_of_range);
    // Just above the largest 64-bit signed value, about 9.22e18.
    EXPECT_THROW(BLTools::ToLong(9.3e18), std::out_of_range);
}

TEST(BLToolsConversions, ListsAndFirstLetters) {
    // Empty text gives no list at all, which callers must tell apart from a list with no entries.
    EXPECT_EQ(BLTools::ToList<int>("", ','), std::nullopt);
    EXPECT_EQ(BLTools::ToList<int>("1|2|3", '|'), (std::vector<int>{1, 2, 3}));
    // An empty part is kept as an empty string, but in a list of numbers it makes the whole
    // conversion throw.
    EXPECT_EQ(BLTools::ToList<std::string>("a,,b", ','), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_THROW(BLTools::ToList<int>("1,,2", ','), std::invalid_argument);
    EXPECT_EQ(BLTools::ToList<float>("0.5", ','), (std::vector<float>{0.5f}));

    const struct {
        const char* in;
        const char* lower;
        const char* upper;
    } cases[] = {{"", "", ""},
                 {"abc", "abc", "Abc"},
                 {"ABC", "aBC", "ABC"},
                 {"1st", "1st", "1st"},
                 {"球a", "球a", "球a"},
                 // The first character, whatever its script and however many bytes it takes.
                 {"élan", "élan", "Élan"},
                 {"Ärger", "ärger", "Ärger"},
                 {"ωμέγα", "ωμέγα", "Ωμέγα"},
                 {"Жук", "жук", "Жук"},
                 {"ǆx", "ǆx", "Ǆx"},
                 {"𐐨𐐨", "𐐨𐐨", "𐐀𐐨"},
                 // A text that does not start with a whole UTF-8 character is left alone.
                 {"\xC3", "\xC3", "\xC3"},
                 {"\xC3(a", "\xC3(a", "\xC3(a"},
                 {"\xE9t\xE9", "\xE9t\xE9", "\xE9t\xE9"}};
    // Only the first character may change. In the broken cases, C3 announces a two-byte character
    // that never comes, so the bytes must return untouched.
    for (const auto& c : cases) {
        EXPECT_EQ(BLTools::FirstCharToLower(c.in), c.lower);
        EXPECT_EQ(BLTools::FirstCharToUpper(c.in), c.upper);
    }
}

// A component with a number by which one instance can be told from another.
struct Marker : engine::ComponentOf<Marker> {
    int generation = 0;
};

class BLToolsScene : public testsupport::EngineTest {
protected:
    // Root holds A and C, and A holds B. B alone carries a Marker, and C is inactive so that
    // searches can be seen to reach inactive objects.
    BLToolsScene() {
        root = engine::GameObject::Create("Root");
        a = engine::GameObject::Create("A");
        b = engine::GameObject::Create("B");
        c = engine::GameObject::Create("C");
        a->transform()->SetParent(root->transform());
        b->transform()->SetParent(a->transform());
        c->transform()->SetParent(root->transform());
        b->AddComponent<Marker>();
        c->SetActive(false);
    }
    engine::GameObject *root, *a, *b, *c;
};

TEST_F(BLToolsScene, FindsObjectsAndComponentsByPath) {
    EXPECT_EQ(BLTools::GetChild(root->transform(), "A/B"), b);
    EXPECT_EQ(BLTools::GetChild<Marker>(root, "A/B"), b->GetComponent<Marker>());
    EXPECT_EQ(BLTools::GetChild<Marker>(root->transform(), "A"), nullptr);  // no such component
    EXPECT_EQ(BLTools::GetChild(root->transform(), "A/X"), nullptr);
    // The cast picks an overload, since a bare nullptr would fit both the GameObject and the
    // Transform form.
    EXPECT_EQ(BLTools::GetChild<Marker>(static_cast<engine::GameObject*>(nullptr), "A"), nullptr);
    EXPECT_EQ(BLTools::GetChild(nullptr, "A"), nullptr);
    EXPECT_EQ(BLTools::GetChild(root->transform(), "C"), c);  // inactive objects are found too
    // A peer is looked up from the parent, so A finds its sibling C.
    EXPECT_EQ(BLTools::GetPeer(a->transform(), "C"), c);
    EXPECT_EQ(BLTools::GetPeer(root->transform(), "A"), nullptr);  // a root has no parent
    EXPECT_EQ(BLTools::GetPeer(nullptr, "A"), nullptr);
}

TEST_F(BLToolsScene, SetsLayersOverTheWholeSubtree) {
    BLTools::SetLayer(root, "UI");
    for (auto* go : {root, a, b, c})
        EXPECT_EQ(go->layer, engine::LayerMask::NameToLayer("UI"));
    // Changes A and B only, so Root keeps layer 5 from the call before.
    BLTools::SetLayer(a->transform(), "Ignore Raycast");
    EXPECT_EQ(b->layer, 2);
    EXPECT_EQ(root->layer, 5);
    // An unknown name is logged and leaves the layers as they were.
    BLTools::SetLayer(root, "NoSuchLayer");
    EXPECT_EQ(root->layer, 5);
    EXPECT_TRUE(log().Contains("no layer is named \"NoSuchLayer\""));
    BLTools::SetLayer(static_cast<engine::Transform*>(nullptr), "UI");
}

TEST_F(BLToolsScene, ClearChildDestroysEveryChildAtTheEndOfTheFrame) {
    EXPECT_EQ(BLTools::Add<Marker>(nullptr), nullptr);
    BLTools::ClearChild(root->transform());
    BLTools::ClearChild(nullptr);
    // Destruction waits for the end of the frame, so the counts are right only after this step.
    // Root alone is left: B goes with A, and C goes although it is inactive.
    StepFrames(1);
    EXPECT_EQ(root->transform()->childCount(), 0);
    EXPECT_EQ(runtime().scene().objectCount(), 1u);
}

TEST_F(BLToolsScene, AddLeavesOnlyTheNewComponent) {
    // B now has two Markers, one from the fixture, so Add has to remove more than a single old
    // one. Those have generation 0, and the 7 set below identifies the survivor.
    b->AddComponent<Marker>();
    Marker* fresh = BLTools::Add<Marker>(b);
    fresh->generation = 7;
    StepFrames(1);
    const auto markers = b->GetComponents<Marker>();
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0]->generation, 7);
}

}  // namespace
