/*
 * Counts what gets made and ended to check the engine's callable holder and its owning pointers.
 * Counted callables raise a static tally in their constructors and lower it in the destructor,
 * while owned objects append to a static log as they end, so a leak shows as a missing entry and a
 * double end as an extra one. Both records outlive a single test, so the tests that read the log
 * clear it first. Inner blocks force the last owners out before the closing expectations run.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Function.h"
#include "engine/core/Shared.h"
#include "engine/core/Unique.h"

namespace {

// Counts the copies of a callable alive, so a test sees every one made is ended exactly once.
template <std::size_t Padding>
struct CountedCallable {
    // Each Padding value has its own static, so the small and the large runs keep separate
    // tallies.
    static inline int alive = 0;
    int value;
    std::array<char, Padding> padding{};

    explicit CountedCallable(int v) : value(v) { ++alive; }
    CountedCallable(const CountedCallable& other) : value(other.value) { ++alive; }
    // A moved-from callable still runs its destructor later, so a move has to count as one more
    // alive or the tally would go below zero.
    CountedCallable(CountedCallable&& other) noexcept : value(other.value) { ++alive; }
    ~CountedCallable() { --alive; }
    int operator()(int x) { return value += x; }
};

// One that fits inside a Function and one that does not.
using SmallCallable = CountedCallable<4>;
using LargeCallable = CountedCallable<64>;

template <class C>
class FunctionTest : public testing::Test {};
using Callables = testing::Types<SmallCallable, LargeCallable>;
TYPED_TEST_SUITE(FunctionTest, Callables);

TYPED_TEST(FunctionTest, EveryCopyEndsOnceAndKeepsItsOwnState) {
    {
        engine::Function<int(int)> f = TypeParam(10);
        engine::Function<int(int)> copy = f;
        EXPECT_EQ(f(1), 11);
        EXPECT_EQ(f(1), 12);
        EXPECT_EQ(copy(5), 15);  // a copy starts from the state at copying

        engine::Function<int(int)> moved = std::move(f);
        EXPECT_FALSE(f);
        // Calling with 0 adds nothing and so reads the state: the 12 reached by f came over with
        // the move, untouched by the 15 in copy.
        EXPECT_EQ(moved(0), 12);

        copy = moved;  // the old target ends, the new one is a copy
        EXPECT_EQ(copy(0), 12);
        moved = std::move(copy);
        copy = nullptr;
        EXPECT_FALSE(copy);
        EXPECT_TRUE(moved);
        // The copy made from moved was handed back to it, ending moved's earlier target, and f and
        // copy are both empty, so one callable is left.
        EXPECT_EQ(TypeParam::alive, 1);
        moved = [](int x) { return -x; };
        EXPECT_EQ(TypeParam::alive, 0);
        EXPECT_EQ(moved(3), -3);
    }
    EXPECT_EQ(TypeParam::alive, 0);
}

// Counts are upper bounds: a compiler may leave out an allocation whose whole life it sees
// (clang does, in the browser build).
TEST(Function, ASmallCallableIsKeptInsideAndALargeOneAllocatedOnceWhenStored) {
    bench::AllocationScope small;
    engine::Function<int(int)> a = SmallCallable(1);
    engine::Function<int(int)> b = a;
    engine::Function<int(int)> c = std::move(b);
    a(1);
    EXPECT_EQ(small.Count(), 0u);

    bench::AllocationScope large;
    engine::Function<int(int)> d = LargeCallable(1);
    // The later move and call are measured against this figure instead of 1, so the check holds
    // whether storing counted 0 or 1.
    const std::uint64_t stored = large.Count();
    EXPECT_LE(stored, 1u);
    engine::Function<int(int)> e = std::move(d);  // a move hands the allocation over
    e(1);
    EXPECT_EQ(large.Count(), stored);
}

int Twice(int x) {
    return 2 * x;
}

TEST(Function, AFunctionPointerIsCalledAndANullOneLeavesItEmpty) {
    // A typed null pointer, not the nullptr literal: the holder has to look at the pointer's value
    // to know that it is empty.
    int (*none)(int) = nullptr;
    engine::Function<int(int)> empty = none;
    EXPECT_FALSE(empty);
    engine::Function<int(int)> twice = Twice;
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice(21), 42);
    twice = none;
    EXPECT_FALSE(twice);
}

TEST(Function, ArgumentsAndResultsPassAsTheSignatureSays) {
    std::string seen;
    // The first parameter must reach the lambda as the caller's own string; if a copy were passed
    // on, seen would stay empty.
    engine::Function<void(std::string&, const std::string&)> append =
        [](std::string& to, const std::string& what) { to += what; };
    append(seen, "ab");
    append(seen, "c");
    EXPECT_EQ(seen, "abc");

    engine::Function<std::string(std::string)> echo = [](std::string s) { return s + s; };
    EXPECT_EQ(echo("xy"), "xyxy");
}

struct OwnedBase {
    // The raw delete through OwnedBase in the Unique test needs a virtual destructor, and a
    // dynamic cast down from the base needs a polymorphic type.
    virtual ~OwnedBase() = default;
    static inline std::vector<std::string> log;
};
struct OwnedDerived : OwnedBase {
    explicit OwnedDerived(std::string n) : name(std::move(n)) {}
    ~OwnedDerived() override { log.push_back("end " + name); }
    std::string name;
};
struct OwnedOther : OwnedBase {};

TEST(Unique, EndsWhatItHoldsOnceThroughTheBaseAndAfterTheNewOneIsInPlace) {
    OwnedBase::log.clear();
    {
        engine::Unique<OwnedBase> owner = engine::MakeUnique<OwnedDerived>("a");
        engine::Unique<OwnedBase> second = std::move(owner);
        EXPECT_FALSE(owner);
        second.reset(new OwnedDerived("b"));
        EXPECT_EQ(OwnedBase::log, (std::vector<std::string>{"end a"}));
        // After release nobody owns "b", so it is deleted by hand; a single "end b" in the log
        // shows that the holder did not end it as well.
        OwnedBase* raw = second.release();
        EXPECT_EQ(second, nullptr);
        delete raw;
        second = engine::MakeUnique<OwnedDerived>("c");
    }
    EXPECT_EQ(OwnedBase::log, (std::vector<std::string>{"end a", "end b", "end c"}));
}

TEST(Shared, TheObjectEndsWithItsLastOwnerAndWatchersFindItGone) {
    OwnedBase::log.clear();
    engine::Weak<OwnedBase> watcher;
    {
        engine::Shared<OwnedDerived> owner = engine::MakeShared<OwnedDerived>("a");
        engine::Shared<OwnedBase> asBase = owner;
        watcher = asBase;
        // asBase now holds the only share. The watcher does not count as an owner, yet can still
        // lock the object.
        owner.reset();
        EXPECT_FALSE(watcher.expired());
        EXPECT_EQ(watcher.lock().get(), asBase.get());
        EXPECT_TRUE(OwnedBase::log.empty());
    }
    EXPECT_EQ(OwnedBase::log, (std::vector<std::string>{"end a"}));
    EXPECT_TRUE(watcher.expired());
    EXPECT_FALSE(watcher.lock());
}

TEST(Shared, AnObjectFromASoleOwnerIsSharedAndEndedOnce) {
    OwnedBase::log.clear();
    {
        engine::Shared<OwnedBase> shared = engine::Unique<OwnedDerived>(new OwnedDerived("u"));
        engine::Shared<OwnedBase> copy = shared;
        shared = nullptr;
        EXPECT_TRUE(OwnedBase::log.empty());
    }
    EXPECT_EQ(OwnedBase::log, (std::vector<std::string>{"end u"}));
}

TEST(Shared, CastsKeepTheShareAndAFailedOneGivesNothing) {
    engine::Shared<OwnedBase> base = engine::MakeShared<OwnedDerived>("d");
    engine::Shared<OwnedDerived> derived = engine::DynamicCast<OwnedDerived>(base);
    ASSERT_TRUE(derived);
    EXPECT_EQ(derived->name, "d");
    EXPECT_FALSE(engine::DynamicCast<OwnedOther>(base));
    engine::Weak<OwnedBase> watcher = base;
    base.reset();
    EXPECT_FALSE(watcher.expired());  // the cast owner still holds it
    // The temporary owner from lock is gone when this statement ends, so derived holds the last
    // share and its reset ends the object.
    derived = engine::StaticCast<OwnedDerived>(watcher.lock());
    derived.reset();
    EXPECT_TRUE(watcher.expired());
}

struct SelfSharing : engine::EnableShared<SelfSharing> {
    static inline int alive = 0;
    SelfSharing() { ++alive; }
    ~SelfSharing() { --alive; }
};

TEST(Shared, AnObjectHandsOutOwnersOfItselfWithoutKeepingItselfAlive) {
    SelfSharing loose;
    EXPECT_FALSE(loose.shared_from_this());  // nobody shares it

    engine::Weak<SelfSharing> watcher;
    {
        engine::Shared<SelfSharing> owner = engine::MakeShared<SelfSharing>();
        engine::Shared<SelfSharing> self = owner->shared_from_this();
        EXPECT_EQ(self.get(), owner.get());
        watcher = owner->weak_from_this();
    }
    EXPECT_TRUE(watcher.expired());
    // The loose object made the tally 1 and the shared one made it 2; the block's end brought it
    // back to 1.
    EXPECT_EQ(SelfSharing::alive, 1);  // only the loose one
}

}  // namespace
