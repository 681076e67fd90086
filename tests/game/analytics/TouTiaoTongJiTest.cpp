/*
 * Follows a report's text from raw name and parameters to what the service receives, and checks
 * that play survives without the bridge class. The first two tests call the text helpers directly,
 * with no game running. The third sends a report through the started game and reads it back from
 * the file, the service's list and the log. The last starts the game with no analytics service
 * installed, so the bridge object is null.
 */
#include "game/analytics/TouTiaoTongJi.h"

#include <gtest/gtest.h>

#include "tests/game/analytics/AnalyticsTest.h"

namespace {

using analyticstest::AnalyticsTest;
using Texts = std::vector<std::string>;
// U+FFFD, the Unicode replacement character, as its three UTF-8 bytes.
const std::string kReplacement = "\xEF\xBF\xBD";

// An empty list gives the word null rather than {}. Otherwise keys keep the order they were passed
// in, quotes are escaped and non-ASCII text stays unescaped.
TEST(TouTiaoTongJiText, ParametersAreOneJsonObjectOfTextsInTheirOrderAndNoneIsNull) {
    EXPECT_EQ(TouTiaoTongJi::ParamText({}), "null");
    EXPECT_EQ(TouTiaoTongJi::ParamText({{"level", "3"}, {"currentScore", "10"}, {"a", "\"x\""}}),
              R"({"level":"3","currentScore":"10","a":"\"x\""})");
    EXPECT_EQ(TouTiaoTongJi::ParamText({{"皮肤", "三"}}), R"({"皮肤":"三"})");
}

TEST(TouTiaoTongJiText, IllFormedUtf8IsReplacedAndGoodTextKept) {
    // The number of marks depends on where decoding fails. E4 BD is a valid beginning, so the pair
    // becomes one mark; C0 can begin nothing, so C0 AF becomes two; A0 may not follow ED, so that
    // surrogate becomes three. The NUL case passes its length, 6, because a plain literal would
    // end at the NUL.
    const struct {
        std::string in, out;
    } cases[] = {
        {"enterLevelEvent", "enterLevelEvent"},
        {"自定义", "自定义"},
        {"a\xFF"
         "b",
         "a" + kReplacement + "b"},
        {"cut\xE4\xBD", "cut" + kReplacement},                         // a character cut short
        {"\xC0\xAF", kReplacement + kReplacement},                     // an overlong slash
        {"\xED\xA0\x80", kReplacement + kReplacement + kReplacement},  // a surrogate
        {std::string("nul\0in", 6), std::string("nul\0in", 6)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TouTiaoTongJi::ValidUtf8(c.in), c.out) << c.in;
}

using TouTiaoTongJiTest = AnalyticsTest;

TEST_F(TouTiaoTongJiTest, AReportWithBadBytesGoesOutReplacedAndIsLogged) {
    TouTiaoTongJi::Instance().EventLog("bad\xFFname", {{"k\xFE", "v\xC3"}});
    const auto lines = Lines();
    // Stops the test here if the second line is absent, since lines[1] is read next.
    ASSERT_EQ(lines.size(), 2u);  // the current skin, then this one
    EXPECT_EQ(lines[1]["name"], "bad" + kReplacement + "name");
    EXPECT_EQ(lines[1]["params"],
              nlohmann::ordered_json({{"k" + kReplacement, "v" + kReplacement}}));
    EXPECT_EQ(service().reports().back().name, "bad" + kReplacement + "name");

    // Name and parameters are logged as two separate errors, so each has its own flag and other
    // errors in between do not matter.
    bool name = false, params = false;
    for (const engine::LogLine& line : log().Captured()) {
        if (line.level != engine::LogLevel::Error)
            continue;
        name = name || line.text == "自定义事件:bad" + kReplacement + "name";
        params = params || line.text == "自定义事件内容:{\"k" + kReplacement + "\":\"v" +
                                            kReplacement + "\"}";
    }
    EXPECT_TRUE(name);
    EXPECT_TRUE(params);
}

// A device without the analytics bridge class.
class NoAnalyticsClassTest : public testsupport::EngineTest {
protected:
    // Derives from the plain engine fixture, so nothing installs the service before the game asks
    // for its object.
    NoAnalyticsClassTest() {
        GameManager::Init();
        StepFrames(1);
    }
};

TEST_F(NoAnalyticsClassTest, TheGamePlaysOnAndTheNullObjectIsNotAskedEveryFrame) {
    EXPECT_TRUE(log().Contains("analytics: the bridge class gave no object"));
    PlayerManager::Instance().AddLevel(1);
    TouTiaoTongJi::Instance().EventLog("enterLevelEvent", {{"enterLevel", "2"}});
    // Sixty frames give a per-frame readiness query ample chance to show up in the recorded calls.
    StepFrames(60);
    EXPECT_FALSE(TouTiaoTongJi::Instance().GetIsInit());
    const auto texts = engine::JavaBridge::Instance().CallTexts();
    for (const std::string& text : texts)
        EXPECT_EQ(text.find("GetIsReady"), std::string::npos) << text;
    // Pause still goes to the bridge, which answers a null object with a log line.
    runtime().SetPaused(true);
    EXPECT_EQ(engine::JavaBridge::Instance().CallTexts().back(), "null.onPause() -> null");
}

}  // namespace
