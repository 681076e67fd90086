/*
 * Calls the analytics bridge by class and method name, then reads back the file of JSON lines it
 * writes. Install sets the start delay and the first "Instance" call begins to count it; reports
 * made before the service is ready are dropped and counted. Tests that need reports written
 * therefore install, fetch the bridge, step a frame and only then call EventLog. The report file
 * lies in the test's data folder and outlives a restart.
 */
#include "services/analytics/AnalyticsService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/device/DataFolder.h"
#include "engine/device/JavaClass.h"
#include "engine/device/JavaObject.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::JavaClass;
using engine::JavaObject;
using services::AnalyticsService;

// Calls the bridge the way the game's analytics bridge does.
class AnalyticsServiceTest : public testsupport::EngineTest {
protected:
    // The first call starts the delay, so when a test calls this matters. The string passed is
    // what the service later gives as its object name.
    JavaObject Bridge() {
        return JavaClass(AnalyticsService::kClassName)
            .CallStatic<JavaObject>("Instance", "TouTiaoTongJi");
    }
    // Gives an empty list when there is no file. A line that is not JSON makes parse throw and
    // fails the test. The ordered type keeps keys as they stand in the file, which the key order
    // checks rely on.
    std::vector<nlohmann::ordered_json> Lines() {
        std::vector<nlohmann::ordered_json> lines;
        std::ifstream in(dataDir() / AnalyticsService::kFileName);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::ordered_json::parse(line));
        return lines;
    }
};

TEST_F(AnalyticsServiceTest, AnswersNoUntilItsServiceHasStartedThenYes) {
    auto& service = AnalyticsService::Install(runtime(), 2.0);
    StepSeconds(5);  // the delay counts from the first "Instance", not from start-up
    JavaObject bridge = Bridge();
    ASSERT_TRUE(bridge);
    EXPECT_EQ(service.objectName(), "TouTiaoTongJi");
    EXPECT_EQ(bridge.Call<std::string>("GetIsReady"), "no");
    // 1.9 seconds is just short of the 2.0 second delay, and the 0.2 that follows takes it to 2.1.
    StepSeconds(1.9);
    EXPECT_EQ(bridge.Call<std::string>("GetIsReady"), "no");
    StepSeconds(0.2);
    EXPECT_EQ(bridge.Call<std::string>("GetIsReady"), "yes");
    StepSeconds(10);
    EXPECT_EQ(bridge.Call<std::string>("GetIsReady"), "yes");
    EXPECT_EQ(Bridge(), bridge) << "one bridge object for the run";
}

TEST_F(AnalyticsServiceTest, NegativeDelayNeverStarts) {
    AnalyticsService::Install(runtime(), -1);
    JavaObject bridge = Bridge();
    StepSeconds(30);
    EXPECT_EQ(bridge.Call<std::string>("GetIsReady"), "no");
    bridge.Call("EventLog", "enterLevelEvent", R"({"enterLevel":"2"})");
    // The report is counted as dropped and does not even create the file.
    EXPECT_EQ(AnalyticsService::Instance().droppedReports(), 1);
    EXPECT_FALSE(std::filesystem::exists(dataDir() / AnalyticsService::kFileName));
}

TEST_F(AnalyticsServiceTest, ReportsAreAppendedAsJsonLines) {
    auto& service = AnalyticsService::Install(runtime(), 0);
    JavaObject bridge = Bridge();
    // The service becomes ready as frames pass, even with a delay of 0; a report made too early
    // would be dropped.
    StepFrames(1);
    ASSERT_EQ(bridge.Call<std::string>("GetIsReady"), "yes");
    bridge.Call("setUserUniqueID", "abc123");
    bridge.Call("EventLog", "enterLevelEvent", R"({"enterLevel":"2"})");
    // The text null is valid JSON, so it is stored as a JSON null and not as the string "null".
    bridge.Call("EventLog", "NewPlayEvent", "null");
    bridge.Call("EventLog", "ReviveEvent",
                R"({"level":"3","currentScore":"10","currentMaxScore":"99"})");
    bridge.Call("EventLog", "Broken", "{not json");

    EXPECT_EQ(service.userUniqueId(), "abc123");
    const auto lines = Lines();
    // Five bridge calls give four lines, because setting the user id writes none.
    ASSERT_EQ(lines.size(), 4u);
    for (const auto& line : lines) {
        std::vector<std::string> keys;
        for (auto& [k, v] : line.items())
            keys.push_back(k);
        EXPECT_EQ(keys, (std::vector<std::string>{"time", "name", "params"}));
        const std::string time = line["time"].get<std::string>();
        // 24 characters ending in Z fit a UTC time with milliseconds, in the form
        // YYYY-MM-DDThh:mm:ss.mmmZ.
        EXPECT_EQ(time.size(), 24u) << time;
        EXPECT_EQ(time.back(), 'Z');
    }
    EXPECT_EQ(lines[0]["name"], "enterLevelEvent");
    EXPECT_EQ(lines[0]["params"], nlohmann::ordered_json({{"enterLevel", "2"}}));
    EXPECT_TRUE(lines[1]["params"].is_null());
    // Parameter order is kept as the game wrote it.
    EXPECT_EQ(lines[2]["params"].dump(),
              R"({"level":"3","currentScore":"10","currentMaxScore":"99"})");
    EXPECT_EQ(lines[3]["params"], "{not json") << "unreadable parameters are kept as text";
    EXPECT_TRUE(log().Contains("not JSON"));

    // A later run appends to the same file.
    Restart();
    // The service is installed and its bridge fetched anew for the second run. The four lines
    // already in the file and the one added here make five.
    AnalyticsService::Install(runtime(), 0);
    JavaObject again = Bridge();
    StepFrames(1);
    again.Call("EventLog", "DieEvent", R"({"level":"3"})");
    EXPECT_EQ(Lines().size(), 5u);
}

TEST_F(AnalyticsServiceTest, PauseAndResumeAreRecordedWhetherReadyOrNot) {
    // With 100 seconds of delay and no time stepped, the service is not ready during any of these
    // calls.
    auto& service = AnalyticsService::Install(runtime(), 100);
    JavaObject bridge = Bridge();
    bridge.Call("onPause");
    bridge.Call("onResume");
    bridge.Call("onPause");
    EXPECT_EQ(service.lifecycle(), (std::deque<std::string>{"onPause", "onResume", "onPause"}));
    const auto texts = engine::JavaBridge::Instance().CallTexts();
    // Entry 0 is the "Instance" call that fetched the bridge, so the first onPause is entry 1. The
    // size is asserted first because indexing past the end would be undefined.
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[1], std::string(AnalyticsService::kClassName) + "#1.onPause() -> null");
}

TEST_F(AnalyticsServiceTest, UnwritableReportFileCostsOneLogLineAndPlayGoesOn) {
    auto& service = AnalyticsService::Install(runtime(), 0);
    // A folder where the file should be: no write can succeed, not even as root.
    std::filesystem::create_directory(dataDir() / AnalyticsService::kFileName);
    JavaObject bridge = Bridge();
    StepFrames(1);
    for (int i = 0; i < 3; ++i)
        bridge.Call("EventLog", "OnClickPropEvent", R"({"Prop":"Bomb"})");
    StepFrames(1);
    // Reports are counted when they are taken, even if the file cannot be written.
    EXPECT_EQ(service.reportCount(), 3);
    int lines = 0;
    for (const auto& l : log().Captured())
        lines += l.text.find("cannot write reports") != std::string::npos;
    EXPECT_EQ(lines, 1);

    // Once the file can be written again, reports go there again.
    std::filesystem::remove(dataDir() / AnalyticsService::kFileName);
    bridge.Call("EventLog", "OnUsePropEvent", R"({"Prop":"Needle"})");
    // Only the new report is in the file: the three that failed earlier are not written
    // afterwards.
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0]["name"], "OnUsePropEvent");
}

TEST_F(AnalyticsServiceTest, BytesThatAreNotUtf8AreReplacedAndTheReportIsKept) {
    auto& service = AnalyticsService::Install(runtime(), 0);
    JavaObject bridge = Bridge();
    StepFrames(1);
    // The UTF-8 form of U+FFFD, the replacement character.
    const std::string replacement = "\xEF\xBF\xBD";
    // A bad name with good parameters, and good JSON syntax whose text is not UTF-8.
    bridge.Call("EventLog", "enter\xFFLevel", R"({"enterLevel":"2"})");
    // 0xC3 opens a two-byte UTF-8 sequence, but a quote follows it, so the sequence is broken. The
    // parameters are then kept as text with that byte replaced, not as an object.
    bridge.Call("EventLog", "DieEvent", "{\"level\":\"\xC3\"}");
    EXPECT_EQ(service.reportCount(), 2);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "enter" + replacement + "Level");
    // A bad byte in the name has no effect on the parameters, which are still stored as an object.
    EXPECT_EQ(lines[0]["params"], nlohmann::ordered_json({{"enterLevel", "2"}}));
    EXPECT_EQ(lines[1]["name"], "DieEvent");
    EXPECT_EQ(lines[1]["params"], "{\"level\":\"" + replacement + "\"}");
}

TEST_F(AnalyticsServiceTest, ALinkInTheReportFilesPlaceIsNotFollowed) {
    auto& service = AnalyticsService::Install(runtime(), 0);
    const auto elsewhere = dataDir() / "elsewhere.txt";
    { std::ofstream(elsewhere) << "keep\n"; }
    std::filesystem::create_symlink(elsewhere, dataDir() / AnalyticsService::kFileName);
    JavaObject bridge = Bridge();
    StepFrames(1);
    bridge.Call("EventLog", "OnClickPropEvent", R"({"Prop":"Bomb"})");
    EXPECT_EQ(service.reportCount(), 1) << "still taken, kept in memory";
    EXPECT_TRUE(log().Contains("cannot write reports"));
    std::ifstream in(elsewhere);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The link's target keeps its text, so nothing was appended through the link.
    EXPECT_EQ(text, "keep\n");
    // The link stays as it was and is not swapped for a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink(dataDir() / AnalyticsService::kFileName));

    // A dangling link makes no file at its target either.
    std::filesystem::remove(dataDir() / AnalyticsService::kFileName);
    // The remove above took away the link and not its target. This one points to a file that does
    // not exist, which a plain open for appending would create.
    std::filesystem::create_symlink(dataDir() / "made.jsonl",
                                    dataDir() / AnalyticsService::kFileName);
    bridge.Call("EventLog", "OnClickPropEvent", R"({"Prop":"Bomb"})");
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "made.jsonl"));
}

}  // namespace
