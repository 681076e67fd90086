#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Event, CallsSubscribersInOrderAndStopsAfterUnsubscribe) {
    engine::Event<int> ev;
    std::vector<std::string> calls;
    auto a = ev.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    ev += [&](int v) { calls.push_back("b" + std::to_string(v)); };
    ev.Raise(1);
    ev.Unsubscribe(a);
    ev.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
    EXPECT_EQ(ev.Count(), 1u);
}

TEST(Event, RaiseWithoutSubscribersDoesNothing) {
    engine::Event<> ev;
    ev.Raise();
    EXPECT_TRUE(ev.Empty());
}

// A raise visits the list as it stood when it began, whatever its callbacks do to the list.
TEST(Event, RaiseVisitsTheListAsItStoodWhenItBegan) {
    engine::Event<> ev;
    std::vector<std::string> calls;
    engine::EventToken second = 0;
    ev += [&] {
        calls.push_back("first");
        ev += [&] { calls.push_back("added"); };
        ev.Unsubscribe(second);
    };
    second = ev += [&] { calls.push_back("second"); };
    ev.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    ev.Raise();
    // "second" is gone; the first callback adds another "added" again.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(Event, NestedRaiseSeesOnlyItsOwnSnapshot) {
    engine::Event<int> ev;
    std::vector<int> seen;
    ev += [&](int depth) {
        seen.push_back(depth);
        if (depth == 0)
            ev.Raise(1);
    };
    ev.Raise(0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
}

TEST(Event, UnsubscribeUnknownTokenIsHarmless) {
    engine::Event<> ev;
    int n = 0;
    ev += [&] { ++n; };
    ev.Unsubscribe(12345);
    ev.Unsubscribe(0);
    ev.Raise();
    EXPECT_EQ(n, 1);
}

}  // namespace
