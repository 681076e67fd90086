#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"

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

// How a subscription and its event may end, in every order; the callback must never run after
// its subscription is gone, and nothing may touch a dead event.
TEST(Subscription, EndsWhicheverOfEventAndSubscriptionDiesFirst) {
    enum class Ending {
        SubscriptionDies,
        SubscriptionReset,
        EventDies,
        EventMovedAway,
        EventCleared
    };
    struct Case {
        const char* name;
        Ending ending;
        int callsAfter;  // calls of a raise after the ending, on the event that still holds it
        bool activeAfter;
    };
    const Case cases[] = {
        {"subscription dies first", Ending::SubscriptionDies, 0, false},
        {"subscription reset", Ending::SubscriptionReset, 0, false},
        {"event dies first", Ending::EventDies, 0, false},
        {"event moved: subscription follows it", Ending::EventMovedAway, 1, true},
        {"event cleared", Ending::EventCleared, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        auto ev = engine::MakeUnique<engine::Event<>>();
        std::optional<engine::Subscription> sub = ev->Connect([&] { ++calls; });
        ev->Raise();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(sub->Active());
        engine::Event<> moved;
        switch (c.ending) {
            case Ending::SubscriptionDies:
                sub.reset();
                break;
            case Ending::SubscriptionReset:
                sub->Reset();
                break;
            case Ending::EventDies:
                ev.reset();
                break;
            case Ending::EventMovedAway:
                moved = std::move(*ev);
                break;
            case Ending::EventCleared:
                ev->Clear();
                break;
        }
        calls = 0;
        if (ev)
            ev->Raise();
        moved.Raise();
        EXPECT_EQ(calls, c.callsAfter);
        if (sub) {
            EXPECT_EQ(sub->Active(), c.activeAfter);
            sub.reset();  // ending it again, or after its event, is harmless
        }
        moved.Raise();
        if (ev) {
            ev->Raise();
            EXPECT_TRUE(ev->Empty());
        }
        EXPECT_EQ(calls, c.callsAfter);
    }
}

TEST(Subscription, MovingItKeepsOneSubscription) {
    engine::Event<int> ev;
    int sum = 0;
    engine::Subscription a = ev.Connect([&](int v) { sum += v; });
    engine::Subscription b = std::move(a);
    EXPECT_FALSE(a.Active());
    EXPECT_TRUE(b.Active());
    ev.Raise(1);
    EXPECT_EQ(sum, 1);
    // Assigning over a live subscription ends the old one.
    b = ev.Connect([&](int v) { sum += 10 * v; });
    ev.Raise(1);
    EXPECT_EQ(sum, 11);
    EXPECT_EQ(ev.Count(), 1u);
    b = engine::Subscription{};
    EXPECT_TRUE(ev.Empty());
}

struct WithEvent {
    int value = 0;
    engine::Event<int> changed;
};

TEST(Event, ACopyHasNoSubscribersAndAnAssignmentKeepsItsOwn) {
    WithEvent original;
    int originalCalls = 0;
    engine::Subscription sub = original.changed.Connect([&](int) { ++originalCalls; });
    original.value = 7;

    WithEvent copy = original;
    EXPECT_EQ(copy.value, 7);
    EXPECT_TRUE(copy.changed.Empty());
    copy.changed.Raise(1);
    EXPECT_EQ(originalCalls, 0);

    int copyCalls = 0;
    engine::Subscription copySub = copy.changed.Connect([&](int) { ++copyCalls; });
    copy = original;
    copy.changed.Raise(1);
    original.changed.Raise(1);
    EXPECT_EQ(copyCalls, 1);
    EXPECT_EQ(originalCalls, 1);
    EXPECT_EQ(original.changed.Count(), 1u);
}

// A subscription made inside a raise waits for the next raise; one reset inside a raise is still
// called by it, one destroyed inside a raise is not (its owner is going away).
TEST(Subscription, ChangesInsideARaiseFollowTheListAsItStood) {
    engine::Event<> ev;
    std::vector<std::string> calls;
    engine::Subscription added;
    std::optional<engine::Subscription> reset;
    std::optional<engine::Subscription> destroyed;
    engine::Subscription first = ev.Connect([&] {
        calls.push_back("first");
        if (!added.Active())
            added = ev.Connect([&] { calls.push_back("added"); });
        if (reset)
            reset->Reset();
        destroyed.reset();
    });
    reset = ev.Connect([&] { calls.push_back("reset"); });
    destroyed = ev.Connect([&] { calls.push_back("destroyed"); });
    ev.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "reset"}));
    calls.clear();
    ev.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(Subscription, ACallbackMayEndItsOwnSubscriptionOrDestroyItsEvent) {
    auto ev = engine::MakeUnique<engine::Event<>>();
    int calls = 0;
    std::optional<engine::Subscription> self;
    self = ev->Connect([&] {
        ++calls;
        self.reset();  // the running callback must survive this
        ev.reset();
    });
    engine::Subscription later = ev->Connect([&] { ++calls; });
    ev->Raise();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(later.Active());
}

// Pooled objects subscribe each time they are placed and unsubscribe when put away.
TEST(Subscription, ResubscribingAfterWarmUpDoesNotAllocate) {
    engine::Event<int> ev;
    struct Subscriber {
        int sum = 0;
        engine::Subscription sub;
        void Place(engine::Event<int>& e) {
            sub = e.Connect([this](int v) { sum += v; });
        }
    };
    std::vector<Subscriber> subscribers(16);
    auto cycle = [&] {
        for (auto& s : subscribers)
            s.Place(ev);
        ev.Raise(1);
        for (std::size_t i = 0; i < subscribers.size(); i += 2)
            subscribers[i].sub.Reset();
        ev.Raise(1);
        for (auto& s : subscribers)
            s.sub.Reset();
        const auto token = ev.Subscribe([&subscribers](int v) { subscribers[0].sum += v; });
        ev.Unsubscribe(token);
    };
    cycle();
    bench::AllocationScope allocs;
    for (int i = 0; i < 10; ++i)
        cycle();
    EXPECT_EQ(allocs.Count(), 0u);
    EXPECT_EQ(subscribers[1].sum, 22);
    EXPECT_TRUE(ev.Empty());
}

}  // namespace
