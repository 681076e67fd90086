#include "engine/device/JavaBridge.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "bench/AllocationCounter.h"
#include "engine/core/Shared.h"
#include "engine/device/JavaClass.h"
#include "engine/device/JavaObject.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::JavaArgs;
using engine::JavaBridge;
using engine::JavaClass;
using engine::JavaObject;
using engine::JavaStandInClass;
using engine::JavaStandInObject;
using engine::JavaValue;
using Texts = std::vector<std::string>;

// Small stand-ins in the shape of the store request: an intent, a uri parser and a player class
// whose current activity starts intents.
struct TestIntent : JavaStandInObject {
    // The handlers capture this, so they are valid only for the object they were built in. It is
    // created in place by MakeShared and must not be copied.
    TestIntent() : JavaStandInObject("test.Intent") {
        Method("setAction", [this](JavaArgs a) -> JavaValue {
            // A call without arguments leaves the field as it was, since reading a[0] would then
            // run past the end.
            if (!a.empty())
                action = a[0].AsString();
            return {};
        });
        Method("setData", [this](JavaArgs a) -> JavaValue {
            if (!a.empty())
                data = a[0].AsObject();
            return {};
        });
        Method("setPackage", [this](JavaArgs a) -> JavaValue {
            if (!a.empty())
                package = a[0].AsString();
            return {};
        });
    }
    std::string action, package;
    engine::Shared<JavaStandInObject> data;
};

struct TestActivity : JavaStandInObject {
    TestActivity() : JavaStandInObject("test.Activity") {
        Method("startActivity", [this](JavaArgs a) -> JavaValue {
            // The cast checks for the test's own intent type. The test asserts that the stored
            // entry is not null before it looks inside.
            if (!a.empty())
                started.push_back(engine::DynamicCast<TestIntent>(a[0].AsObject()));
            return {};
        });
    }
    std::vector<engine::Shared<TestIntent>> started;
};

// Hands back whatever it is given, with the type it was given.
struct Echo : JavaStandInObject {
    Echo() : JavaStandInObject("test.Echo") {
        // Returns the value unconverted, so a type mismatch seen by a test comes from the type it
        // asked Call() for.
        Method("echo", [](JavaArgs a) -> JavaValue { return a.empty() ? JavaValue() : a[0]; });
        // Stands for a service that throws; the bridge must catch this and answer with the
        // default.
        Method("fail", [](JavaArgs) -> JavaValue { throw std::runtime_error("service gone"); });
        Field("size", 3);
    }
};

class JavaBridgeTest : public testsupport::EngineTest {
protected:
    JavaBridgeTest() {
        auto intent = engine::MakeShared<JavaStandInClass>("test.Intent");
        intent->StaticField("ACTION_VIEW", "android.intent.action.VIEW");
        // Each construction gets its own TestIntent, so no action or package carries over from one
        // intent to the next.
        intent->Constructor([](JavaArgs) { return engine::MakeShared<TestIntent>(); });
        bridge().RegisterClass(intent);

        auto uri = engine::MakeShared<JavaStandInClass>("test.Uri");
        // This class gets a static method but no constructor. The test of unknown members relies
        // on that when it tries to create a test.Uri.
        uri->StaticMethod("parse", [](JavaArgs a) -> JavaValue {
            auto parsed = engine::MakeShared<JavaStandInObject>("test.Uri");
            parsed->Field("text", a.empty() ? JavaValue() : a[0]);
            return parsed;
        });
        bridge().RegisterClass(uri);

        activity = engine::MakeShared<TestActivity>();
        auto player = engine::MakeShared<JavaStandInClass>("test.Player");
        // The static field and the fixture's member refer to the same activity, so a test can read
        // directly what was started through the bridge.
        player->StaticField("currentActivity", activity);
        bridge().RegisterClass(player);

        auto echo = engine::MakeShared<JavaStandInClass>("test.Echo");
        echo->Constructor([](JavaArgs) { return engine::MakeShared<Echo>(); });
        bridge().RegisterClass(echo);
    }
    JavaBridge& bridge() { return JavaBridge::Instance(); }

    engine::Shared<TestActivity> activity;
};

TEST_F(JavaBridgeTest, TheStoreRequestIsRecordedInOrder) {
    JavaObject intent("test.Intent");
    // The static field is read while the argument is being evaluated, so its record comes before
    // that of setAction.
    intent.Call("setAction", JavaClass("test.Intent").GetStatic<std::string>("ACTION_VIEW"));
    JavaObject uri = JavaClass("test.Uri")
                         .CallStatic<JavaObject>(
                             "parse", std::string("market://details?id=") + "com.orbfuse.game");
    intent.Call("setData", uri);
    intent.Call("setPackage", "com.android.vending");
    JavaObject current = JavaClass("test.Player").GetStatic<JavaObject>("currentActivity");
    current.Call("startActivity", intent);

    // The numbers after # follow the order in which objects first show up in the bridge's records,
    // not their creation. The activity was made in the fixture's constructor, yet it gets 3, after
    // the intent and the uri.
    EXPECT_EQ(bridge().CallTexts(),
              (Texts{
                  "new test.Intent() -> test.Intent#1",
                  "test.Intent.ACTION_VIEW -> android.intent.action.VIEW",
                  "test.Intent#1.setAction(android.intent.action.VIEW) -> null",
                  "test.Uri.parse(market://details?id=com.orbfuse.game) -> test.Uri#2",
                  "test.Intent#1.setData(test.Uri#2) -> null",
                  "test.Intent#1.setPackage(com.android.vending) -> null",
                  "test.Player.currentActivity -> test.Activity#3",
                  "test.Activity#3.startActivity(test.Intent#1) -> null",
              }));
    const engine::JavaCall& start = bridge().calls().back();
    EXPECT_EQ(start.kind, engine::JavaCallKind::Call);
    EXPECT_EQ(start.className, "test.Activity");
    EXPECT_EQ(start.member, "startActivity");
    EXPECT_EQ(start.args, Texts{"test.Intent#1"});
    EXPECT_TRUE(start.answered);

    // The stand-ins saw the real objects, not just their names.
    ASSERT_EQ(activity->started.size(), 1u);
    const auto& started = activity->started[0];
    ASSERT_TRUE(started);
    // Compares identity: the activity must have received the very intent that the test built, not
    // one with equal contents.
    EXPECT_EQ(started, intent.StandInAs<TestIntent>());
    EXPECT_EQ(started->action, "android.intent.action.VIEW");
    EXPECT_EQ(started->package, "com.android.vending");
    EXPECT_EQ(JavaObject(started->data).Get<std::string>("text"),
              "market://details?id=com.orbfuse.game");
}

TEST_F(JavaBridgeTest, ArgumentsAndResultsKeepTheirTypes) {
    JavaObject echo = JavaClass("test.Echo").New();
    ASSERT_TRUE(echo);
    // The second object of the test, which is why it appears as test.Echo#2 in the arguments
    // checked below.
    JavaObject other("test.Echo");
    EXPECT_EQ(echo.Call<std::string>("echo", "文字 text"), "文字 text");
    EXPECT_EQ(echo.Call<std::string>("echo", std::string_view("view")), "view");
    EXPECT_EQ(echo.Call<int>("echo", -42), -42);
    EXPECT_EQ(echo.Call<bool>("echo", true), true);
    EXPECT_EQ(echo.Call<float>("echo", 0.25f), 0.25f);
    EXPECT_EQ(echo.Call<JavaObject>("echo", other), other);
    EXPECT_TRUE(echo.Call<JavaObject>("echo", JavaObject()).IsNull());
    // Asking for a JavaValue skips the conversion and shows that the literal 7 travelled as an
    // Int.
    EXPECT_EQ(echo.Call<JavaValue>("echo", 7).type(), engine::JavaType::Int);
    EXPECT_EQ(echo.Get<int>("size"), 3);
    // Matching types must pass without a single log line, so a warning in play points to a real
    // mismatch.
    EXPECT_EQ(log().Captured().size(), 0u);

    Texts args;
    // Picks out the echo calls and leaves aside the constructor and the size field. The texts show
    // how each type is written in a record: 0.25f as "0.25" and a null object as "null".
    for (const auto& call : bridge().calls())
        if (call.member == "echo")
            args.push_back(call.args.at(0));
    EXPECT_EQ(args,
              (Texts{"文字 text", "view", "-42", "true", "0.25", "test.Echo#2", "null", "7"}));
}

TEST_F(JavaBridgeTest, UnknownClassesMembersAndNullObjectsAnswerWithDefaults) {
    EXPECT_EQ(JavaClass("no.Such").CallStatic<std::string>("Instance", "x"), "");
    EXPECT_EQ(JavaClass("no.Such").GetStatic<int>("LIMIT"), 0);
    // Constructor arguments make no difference for an unknown class: the object is null, and the
    // calls on it below return defaults.
    JavaObject missing("no.Such", 1, true);
    EXPECT_TRUE(missing.IsNull());
    EXPECT_EQ(missing.Call<int>("count"), 0);
    missing.Call("onPause");
    EXPECT_FALSE(JavaClass("test.Uri").CallStatic<bool>("nope"));
    EXPECT_TRUE(JavaObject("test.Uri").IsNull());  // a class without a constructor
    JavaObject intent("test.Intent");
    // TestIntent has setAction but no getter, so a known object with an unknown member is covered
    // here as well.
    EXPECT_EQ(intent.Call<std::string>("getAction"), "");
    EXPECT_EQ(intent.Get<float>("flags"), 0.0f);

    for (const auto& call : bridge().calls()) {
        if (call.className != "test.Intent" || call.member != "<init>") {
            EXPECT_FALSE(call.answered) << call.ToString();
        }
    }
    // Failed calls are recorded too: two static uses of no.Such, its constructor, two calls on the
    // null object, nope, the test.Uri constructor, the intent's constructor, getAction and flags
    // make ten.
    EXPECT_EQ(bridge().calls().size(), 10u);
    EXPECT_TRUE(log().Contains("class no.Such is not available"));
    EXPECT_TRUE(log().Contains("null.count: called on a null object"));
    EXPECT_TRUE(log().Contains("test.Uri.nope: no such member"));
    EXPECT_TRUE(log().Contains("test.Uri.<init>: no such constructor"));
    EXPECT_TRUE(log().Contains("test.Intent#1.getAction: no such member"));
}

TEST_F(JavaBridgeTest, AWrongResultTypeOrAFailingStandInGivesTheDefault) {
    JavaObject echo("test.Echo");
    // The text "12" is not parsed into a number: a string where an int was asked for gives 0 and a
    // log line naming both types.
    EXPECT_EQ(echo.Call<int>("echo", "12"), 0);
    EXPECT_TRUE(log().Contains("test.Echo.echo answered string (12) where int was expected"));
    EXPECT_EQ(echo.Call<std::string>("echo", 5), "");
    EXPECT_TRUE(echo.Call<JavaObject>("echo", "x").IsNull());

    EXPECT_EQ(echo.Call<std::string>("fail"), "");
    EXPECT_TRUE(log().Contains("test.Echo#1.fail failed: service gone"));
    EXPECT_FALSE(bridge().calls().back().answered);
    EXPECT_EQ(echo.Call<int>("echo", 1), 1);  // still usable
}

// A stand-in that talks to the bridge itself (a vendor class logging through another class).
TEST_F(JavaBridgeTest, CallsMadeByAStandInComeAfterTheCallThatMadeThem) {
    auto vendor = engine::MakeShared<JavaStandInClass>("test.Vendor");
    auto service = engine::MakeShared<Echo>();
    vendor->StaticMethod("Instance", [service](JavaArgs a) -> JavaValue {
        // This inner call finishes before the outer one has a result. The uri is therefore
        // numbered 1 and the service 2, although the outer record stands first.
        JavaClass("test.Uri").CallStatic<JavaObject>("parse", a.empty() ? JavaValue() : a[0]);
        return service;
    });
    bridge().RegisterClass(vendor);
    // Two is just enough for the outer record and the inner one. The outer result has to be filled
    // in after the inner record was added behind it.
    bridge().maxRecordedCalls = 2;  // the outer record must still get its result

    JavaObject jo = JavaClass("test.Vendor").CallStatic<JavaObject>("Instance", "Vendor");
    EXPECT_EQ(jo.StandInAs<Echo>(), service);
    EXPECT_EQ(bridge().CallTexts(), (Texts{"test.Vendor.Instance(Vendor) -> test.Echo#2",
                                           "test.Uri.parse(Vendor) -> test.Uri#1"}));
}

TEST_F(JavaBridgeTest, OnlyTheMostRecentCallsAreKept) {
    bridge().maxRecordedCalls = 3;
    JavaObject echo("test.Echo");
    for (int i = 0; i < 5; ++i)
        echo.Call<int>("echo", i);
    // The total counts dropped records as well: one constructor and five echoes make 6, while only
    // the last three, for i = 2, 3 and 4, are kept.
    EXPECT_EQ(bridge().totalCalls(), 6u);
    EXPECT_EQ(bridge().CallTexts(), (Texts{"test.Echo#1.echo(2) -> 2", "test.Echo#1.echo(3) -> 3",
                                           "test.Echo#1.echo(4) -> 4"}));
    bridge().ClearCalls();
    EXPECT_TRUE(bridge().calls().empty());
}

// Every analytics report of a run passes the bridge with its text: what the bridge keeps of them
// must stop growing early in a run, not after hours of play (a few reports a minute).
TEST_F(JavaBridgeTest, WhatALongRunKeepsOfItsCallsStaysSmall) {
    JavaObject echo("test.Echo");
    // 3000 reports of 300 bytes offer 900,000 bytes of text, while the limit below is 102,400.
    // Keeping every report whole would fail; about 341 full ones would still fit.
    const std::string report(300, 'r');
    for (int i = 0; i < 3000; ++i)
        echo.Call<std::string>("echo", report);
    std::size_t kept = 0;
    for (const engine::JavaCall& call : bridge().calls())
        for (const std::string& arg : call.args)
            kept += arg.size();
    // The reports plus the constructor call: the bound on kept text must not make the bridge lose
    // count.
    EXPECT_EQ(bridge().totalCalls(), 3001u);
    EXPECT_LE(kept, 100u * 1024) << bridge().calls().size() << " calls kept";
}

TEST_F(JavaBridgeTest, RegisteringAgainReplacesTheStandIn) {
    auto second = engine::MakeShared<JavaStandInClass>("test.Intent");
    // The replacement defines only this field and no constructor. The lookup must find the new
    // value and not the one from the fixture.
    second->StaticField("ACTION_VIEW", "replaced");
    bridge().RegisterClass(second);
    EXPECT_EQ(JavaClass("test.Intent").GetStatic<std::string>("ACTION_VIEW"), "replaced");
    bridge().UnregisterClass("test.Intent");
    EXPECT_EQ(bridge().FindClass("test.Intent"), nullptr);
    EXPECT_EQ(JavaClass("test.Intent").GetStatic<std::string>("ACTION_VIEW"), "");
}

// A service that is not ready for a while, asked once per frame.
struct Readiness : JavaStandInObject {
    // The order inside the handler matters: it first calls the bridge if asked to, then fails if
    // asked to, and only then answers.
    Readiness() : JavaStandInObject("test.Readiness") {
        Method("GetIsReady", [this](JavaArgs) -> JavaValue {
            if (logOnAsk)
                JavaClass("test.Uri").CallStatic<JavaObject>("parse", "asked");
            if (failNext) {
                // Cleared before the throw, so exactly one poll fails and the next one answers
                // again.
                failNext = false;
                throw std::runtime_error("not bound yet");
            }
            return std::string(ready ? "yes" : "no");
        });
    }
    bool ready = false;
    bool logOnAsk = false;
    bool failNext = false;
};

TEST_F(JavaBridgeTest, APollWithTheSameAnswerCountsUpOneRecordAndAllocatesNothing) {
    auto service = engine::MakeShared<Readiness>();
    JavaObject jo(service);
    JavaObject echo("test.Echo");
    // The first poll creates the record and the second takes the repeat path. Both run before
    // allocations are counted, so one-time setup cost stays out of the measurement.
    EXPECT_EQ(bridge().Poll(jo.standIn(), "GetIsReady").AsString(), "no");
    bridge().Poll(jo.standIn(), "GetIsReady");

    bench::AllocationScope allocs;
    for (int i = 0; i < 1000; ++i)
        bridge().Poll(jo.standIn(), "GetIsReady");
    // Read before any further calls, so the count covers the 1000 repeated polls alone.
    EXPECT_EQ(allocs.Count(), 0u);

    // Another call in between, a new answer and a failure each start a record of their own.
    echo.Call<int>("echo", 1);
    bridge().Poll(jo.standIn(), "GetIsReady");
    // The failed poll answers null, which differs from "no". The poll after it therefore starts
    // another record, although the service gives its old answer again.
    service->failNext = true;
    EXPECT_TRUE(bridge().Poll(jo.standIn(), "GetIsReady").IsNull());
    bridge().Poll(jo.standIn(), "GetIsReady");
    service->ready = true;
    EXPECT_EQ(bridge().Poll(jo.standIn(), "GetIsReady").AsString(), "yes");
    bridge().Poll(jo.standIn(), "GetIsReady");
    // The two warm-up polls and the 1000 counted ones share one record, hence x1002. The service
    // is numbered 2 although it was wrapped before the echo was created, since its first poll came
    // later.
    EXPECT_EQ(bridge().CallTexts(), (Texts{
                                        "new test.Echo() -> test.Echo#1",
                                        "test.Readiness#2.GetIsReady() -> no (x1002)",
                                        "test.Echo#1.echo(1) -> 1",
                                        "test.Readiness#2.GetIsReady() -> no",
                                        "test.Readiness#2.GetIsReady() -> null",
                                        "test.Readiness#2.GetIsReady() -> no",
                                        "test.Readiness#2.GetIsReady() -> yes (x2)",
                                    }));
    // One constructor, 1002 merged polls, one echo, a "no", a null, another "no" and two "yes"
    // make 1009: merged polls still count one by one.
    EXPECT_EQ(bridge().totalCalls(), 1009u);
    EXPECT_TRUE(log().Contains("test.Readiness#2.GetIsReady failed: not bound yet"));
    // Index 1 is the merged poll, after the constructor; index 2 is the echo, an ordinary call
    // that must not be marked as polled.
    EXPECT_EQ(bridge().calls()[1].times, 1002u);
    EXPECT_TRUE(bridge().calls()[1].polled);
    EXPECT_FALSE(bridge().calls()[2].polled);
}

TEST_F(JavaBridgeTest, APollWhoseStandInCallsTheBridgeStaysBeforeThoseCalls) {
    auto service = engine::MakeShared<Readiness>();
    JavaObject jo(service);
    bridge().Poll(jo.standIn(), "GetIsReady");
    service->logOnAsk = true;
    bridge().Poll(jo.standIn(), "GetIsReady");
    bridge().Poll(jo.standIn(), "GetIsReady");
    // The second poll has the same answer as the first but is not merged, because its own call to
    // test.Uri must stand right behind it. The third cannot merge either, with that inner call in
    // between.
    EXPECT_EQ(bridge().CallTexts(), (Texts{
                                        "test.Readiness#1.GetIsReady() -> no",
                                        "test.Readiness#1.GetIsReady() -> no",
                                        "test.Uri.parse(asked) -> test.Uri#2",
                                        "test.Readiness#1.GetIsReady() -> no",
                                        "test.Uri.parse(asked) -> test.Uri#3",
                                    }));
    // A poll of a null object is an ordinary unanswered call.
    EXPECT_TRUE(bridge().Poll(nullptr, "GetIsReady").IsNull());
    EXPECT_TRUE(log().Contains("null.GetIsReady: called on a null object"));
}

// A plain TEST without the engine fixture, so no runtime is set up and the bridge has nowhere to
// look up classes.
TEST(JavaBridgeOutsideRuntime, CallsWithoutARuntimeAnswerWithDefaults) {
    // Guards the premise: with a runtime left over from elsewhere, the checks below would not
    // cover this case.
    ASSERT_EQ(engine::Runtime::CurrentOrNull(), nullptr);
    EXPECT_EQ(JavaClass("test.Echo").CallStatic<int>("count"), 0);
    EXPECT_TRUE(JavaObject("test.Echo").IsNull());
    // Returns nothing to compare; the point is that the call comes back without a runtime and
    // without an object.
    JavaObject().Call("onResume");
}

}  // namespace
