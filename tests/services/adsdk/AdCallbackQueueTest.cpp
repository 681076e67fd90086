/*
 * Checks when queued calls run: each is posted with a due time and a frame number, and Drain gets
 * the current time and frame.
 */
#include "services/adsdk/AdCallbackQueue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AdCallbackQueueTest, RunsByDueTimeThenPostOrderAndNeverInThePostingFrame) {
    services::AdCallbackQueue q;
    std::string order;
    q.Post([&] { order += "b"; }, 2.0, 1);
    q.Post([&] { order += "a"; }, 1.0, 1);
    q.Post([&] { order += "c"; }, 2.0, 1);
    q.Post([&] { order += "x"; }, 0.0, 3);  // posted in frame 3

    q.Drain(0.5, 3);
    EXPECT_EQ(order, "");
    // Time 2.0 makes all four due, but "x" was posted in this very frame and waits; "b" and "c"
    // tie and keep their post order.
    q.Drain(2.0, 3);
    EXPECT_EQ(order, "abc");
    q.Drain(2.0, 4);
    EXPECT_EQ(order, "abcx");
    EXPECT_EQ(q.size(), 0u);
}

TEST(AdCallbackQueueTest, CallsPostedWhileDrainingWaitForTheNextFrame) {
    services::AdCallbackQueue q;
    int inner = 0;
    int flushesInside = 0;
    q.Post(
        [&] {
            // Due at once but posted in frame 1, the frame being drained, so it runs only in frame
            // 2.
            q.Post([&] { ++inner; }, 0, 1);
            q.Flush(10);  // a listener flushing from inside a call does not run calls early
            ++flushesInside;
        },
        0, 0);
    q.Drain(0, 1);
    EXPECT_EQ(flushesInside, 1);
    EXPECT_EQ(inner, 0);
    q.Drain(0, 2);
    EXPECT_EQ(inner, 1);
}

}  // namespace
