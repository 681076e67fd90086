#include "services/store/AndroidStandIns.h"

#include <gtest/gtest.h>

#include "engine/device/JavaClass.h"
#include "engine/device/JavaObject.h"
#include "services/store/IntentStandIn.h"
#include "services/store/PlayerActivityStandIn.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::JavaClass;
using engine::JavaObject;
using Texts = std::vector<std::string>;

class AndroidStandInsTest : public testsupport::EngineTest {};

// The rating request, made the way the game makes it on a phone.
TEST_F(AndroidStandInsTest, StoreRequestIsRecordedInOrderAndOpensTheStorePage) {
    auto activity = services::AndroidStandIns::Install(runtime());
    JavaObject intent("android.content.Intent");
    intent.Call("setAction",
                JavaClass("android.content.Intent").GetStatic<std::string>("ACTION_VIEW"));
    JavaObject uri = JavaClass("android.net.Uri")
                         .CallStatic<JavaObject>("parse", "market://details?id=com.orbfuse.game");
    intent.Call("setData", uri);
    intent.Call("setPackage", "com.android.vending");
    JavaObject current = JavaClass(services::PlayerActivityStandIn::kPlayerClassName)
                             .GetStatic<JavaObject>("currentActivity");
    current.Call("startActivity", intent);

    const std::string player = services::PlayerActivityStandIn::kPlayerClassName;
    // The whole list is compared, so an extra, lost or reordered call fails. Objects share one
    // numbering across classes in the order they first appear: the intent is 1, the Uri 2 and the
    // activity 3. Reading ACTION_VIEW gives a string and uses up no number.
    EXPECT_EQ(
        engine::JavaBridge::Instance().CallTexts(),
        (Texts{
            "new android.content.Intent() -> android.content.Intent#1",
            "android.content.Intent.ACTION_VIEW -> android.intent.action.VIEW",
            "android.content.Intent#1.setAction(android.intent.action.VIEW) -> null",
            "android.net.Uri.parse(market://details?id=com.orbfuse.game) -> android.net.Uri#2",
            "android.content.Intent#1.setData(android.net.Uri#2) -> null",
            "android.content.Intent#1.setPackage(com.android.vending) -> null",
            player + ".currentActivity -> android.app.Activity#3",
            "android.app.Activity#3.startActivity(android.content.Intent#1) -> null",
        }));
    for (const auto& call : engine::JavaBridge::Instance().calls())
        EXPECT_TRUE(call.answered);
    ASSERT_EQ(activity->started.size(), 1u);
    EXPECT_EQ(activity->started[0], intent.StandInAs<services::IntentStandIn>());
    EXPECT_EQ(activity->storePagesOpened, Texts{"market://details?id=com.orbfuse.game"});
}

TEST_F(AndroidStandInsTest, OtherIntentsAreStartedButOpenNoStorePage) {
    auto activity = services::AndroidStandIns::Install(runtime());
    JavaObject intent("android.content.Intent");
    intent.Call("setAction", "android.intent.action.SEND");
    JavaObject current = JavaClass(services::PlayerActivityStandIn::kPlayerClassName)
                             .GetStatic<JavaObject>("currentActivity");
    current.Call("startActivity", intent);
    // A null intent is accepted and still counts as started, which makes two below.
    current.Call("startActivity", JavaObject());
    EXPECT_EQ(activity->started.size(), 2u);
    EXPECT_TRUE(activity->storePagesOpened.empty());
    // parse expects text; given a number it answers with a null object.
    EXPECT_TRUE(JavaClass("android.net.Uri").CallStatic<JavaObject>("parse", 5).IsNull());
}

}  // namespace
