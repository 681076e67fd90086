/*
 * Checks when a failed ad request is made again. Each table row fails one start-up request with
 * one code, then counts the load calls just before and just after the expected delay, or after two
 * minutes when no retry may come. The per-slot tests add several rewarded slots and late answers.
 * Answers given through net take effect at Deliver, so that call comes before the clock is
 * stepped, and loads are addressed by their index in request order.
 */
#include <gtest/gtest.h>

#include "services/adsdk/AdErrorCodes.h"
#include "tests/game/ads/AdsTestSupport.h"

namespace {

enum class Format { Banner, Reward, Video };

// Calls counts by this text, so it has to match the recorded call, slot id included. The ids are
// those in force when a test does not call UseSlots.
const char* LoadCall(Format f) {
    switch (f) {
        case Format::Banner:
            return "LoadExpressBannerAd 948215301";
        case Format::Reward:
            return "LoadRewardVideoAd 948215302";
        case Format::Video:
            return "LoadFullScreenVideoAd 948215303";
    }
    return "";
}

struct RetryCase {
    Format format;
    int code;
    double retryAfter;  // seconds; < 0: never again in this run
};

// Test names may hold only letters, digits and underscores, so -11 on a rewarded slot becomes
// RewardMinus11. The array follows the order of Format. Listing a code twice for one format would
// give a duplicate name, which gtest rejects.
std::string Name(const ::testing::TestParamInfo<RetryCase>& info) {
    const char* format[] = {"Banner", "Reward", "Video"};
    const int code = info.param.code;
    return std::string(format[static_cast<int>(info.param.format)]) +
           (code < 0 ? "Minus" + std::to_string(-code) : std::to_string(code));
}

std::vector<RetryCase> RetryCases() {
    std::vector<RetryCase> cases;
    for (int code : {-11, -10, -8, -5, -2, -1, 101, 105, 106, 107, 50001})
        cases.push_back({Format::Reward, code, 10});
    // An empty answer is asked again, more slowly.
    cases.push_back({Format::Reward, services::AdErrorCodes::kNoFill, 30});
    for (int code : {-3, 40006, 0})
        cases.push_back({Format::Reward, code, -1});
    for (Format f : {Format::Banner, Format::Video}) {
        cases.push_back({f, -2, 10});
        cases.push_back({f, services::AdErrorCodes::kNoFill, 30});
        cases.push_back({f, -3, -1});
    }
    return cases;
}

class RetryTest : public adstest::AdsTest, public ::testing::WithParamInterface<RetryCase> {
protected:
    void Fail(Format f, int code) {
        switch (f) {
            case Format::Banner:
                net.FailBanner(code);
                break;
            case Format::Reward:
                net.FailReward(code);
                break;
            case Format::Video:
                net.FailVideo(code);
                break;
        }
        Deliver();
    }
};

TEST_P(RetryTest, FailedSlotIsRequestedAgainAfterItsDelayOrNever) {
    const RetryCase& c = GetParam();
    Start();
    Fail(c.format, c.code);
    const char* call = LoadCall(c.format);
    if (c.retryAfter < 0) {
        StepSeconds(120);
        EXPECT_EQ(Calls(call), 1);
        if (c.format == Format::Reward) {
            EXPECT_FALSE(AdsMgr::Instance().IsAdsReady(AdsMgr::AdsType::Rewarded));
        }
        return;
    }
    // With a delay of 10 the clock stands at 9.9 s here and at 10.1 s after the next step, so the
    // second request must fall between the two.
    StepSeconds(c.retryAfter - 0.1);
    EXPECT_EQ(Calls(call), 1) << "too early";
    StepSeconds(0.2);
    EXPECT_EQ(Calls(call), 2);
    // One retry per failure.
    StepSeconds(60);
    EXPECT_EQ(Calls(call), 2);
}

INSTANTIATE_TEST_SUITE_P(Codes, RetryTest, ::testing::ValuesIn(RetryCases()), Name);

class RetryPerSlotTest : public adstest::AdsTest {};

TEST_F(RetryPerSlotTest, EverySlotThatFailedIsRetriedOnce) {
    adstest::Slots slots;
    slots.reward = {"900000001", "900000002", "900000003"};
    UseSlots(slots);
    Start();
    net.FailReward(-2, "timeout", 0);
    Deliver();
    StepSeconds(3);
    net.FailReward(-8, "network", 1);
    Deliver();
    net.FillReward(2);
    Deliver();
    // The clock goes from 3 to 14 s: the first slot, failed at 0, is due at 10, and the second,
    // failed at 3, is due at 13.
    StepSeconds(11);
    EXPECT_EQ(Calls("LoadRewardVideoAd 900000001"), 2);
    EXPECT_EQ(Calls("LoadRewardVideoAd 900000002"), 2);
    EXPECT_EQ(Calls("LoadRewardVideoAd 900000003"), 1);
    // The retried slots load like any other.
    net.FillReward(3);
    Deliver();
    EXPECT_TRUE(mgr().rewardDic.Find("900000001")->isReady);
}

TEST_F(RetryPerSlotTest, AnswerToAnEarlierLoadOfTheSlotIsIgnored) {
    Start();
    net.FailReward(-2);
    Deliver();
    StepSeconds(10.1);
    ASSERT_EQ(net.rewardLoads.size(), 2u);
    // The first load answers late after all: the slot's latest load is the one that counts.
    heard.clear();
    net.FillReward(0);
    net.FailReward(-2, "late", 0);
    Deliver();
    EXPECT_EQ(Heard(), "");
    EXPECT_FALSE(AdsMgr::Instance().IsAdsReady(AdsMgr::AdsType::Rewarded));
    // Longer than the 10 s delay of code -2, so a retry started by the late failure would show up
    // as a third load.
    StepSeconds(11);
    EXPECT_EQ(net.rewardLoads.size(), 2u);
    net.FillReward(1);
    Deliver();
    EXPECT_EQ(Heard(), "ready true");
}

}  // namespace
