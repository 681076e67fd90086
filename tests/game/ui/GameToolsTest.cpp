/*
 * Tests the static helpers of GameTools against a running interface: the pointer hit test, sprite
 * loading, the conversion from an interface point to a world point, the store page request and the
 * language check. The conversion is judged through two cameras, the interface's and the game's,
 * because a screen pixel is the one measure they share. The store request is judged by the log of
 * calls made across the Java bridge, whose object ids are renumbered first so that the expected
 * texts do not depend on earlier calls.
 */
#include "game/ui/GameTools.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "engine/device/Device.h"
#include "engine/device/JavaBridge.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "services/store/AndroidStandIns.h"
#include "services/store/PlayerActivityStandIn.h"
#include "tests/game/ui/UIManagerTest.h"

namespace uitest {
namespace {

using engine::Vector3;

class GameToolsTest : public InterfaceTest {
protected:
    // The bridge's calls with its objects numbered from 1 in order of appearance, whatever the
    // game made across the bridge before.
    static std::vector<std::string> Renumbered(std::vector<std::string> calls) {
        // Shared by the whole list, so an object keeps its new number from one call to the next.
        // For example "#7 -> #9" followed by "#9 -> #7" becomes "#1 -> #2" followed by "#2 -> #1".
        std::map<std::string, std::string> ids;
        const std::regex object("#[0-9]+");
        for (std::string& call : calls) {
            std::string out;
            // Marks where the text not yet copied begins; it moves past each match, so the text
            // between ids is carried over unchanged.
            auto from = call.cbegin();
            for (std::sregex_iterator it(call.begin(), call.end(), object), end; it != end; ++it) {
                out.append(from, call.cbegin() + it->position());
                // Taken from the size before insertion. try_emplace ignores it when the id is
                // already known and hands back the number given earlier.
                const std::string next = "#" + std::to_string(ids.size() + 1);
                out += ids.try_emplace(it->str(), next).first->second;
                from = call.cbegin() + it->position() + it->length();
            }
            out.append(from, call.cend());
            // Assigned only after the loop, because the match iterator and the copy position both
            // point into the old text.
            call = out;
        }
        return calls;
    }
};

TEST_F(GameToolsTest, ATouchOnAHudButtonIsOverTheInterfaceOneOnTheTrayIsNot) {
    EXPECT_TRUE(GameTools::IsPointerOverGameObject(CentreOf(Find("Top/RestGameBtn"))));
    const engine::Camera* game = GameManager::Instance()->GameCamera;
    // The tray point is given in world units, so it has to pass through the game camera before it
    // can stand for a touch in pixels.
    const Vector3 tray = game->WorldToScreenPoint({0.8f, -1, 0});
    EXPECT_FALSE(GameTools::IsPointerOverGameObject({tray.x, tray.y}));
}

TEST_F(GameToolsTest, SpritesComeFromSpritesAndFromWholeTextures) {
    const engine::Sprite* coin = GameTools::GetSprite("Sprites/UI/coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->name, "coin");

    const engine::Sprite* skin = GameTools::GetTexture2Sprite("Textures/Skin/3/di");
    ASSERT_NE(skin, nullptr);
    ASSERT_NE(skin->texture, nullptr);
    EXPECT_EQ(skin->rect.x, 0);
    EXPECT_EQ(skin->rect.y, 0);
    // The rectangle must cover the texture exactly, so the size is compared with the texture
    // itself and not with fixed numbers.
    EXPECT_EQ(skin->rect.width, static_cast<float>(skin->texture->width));
    EXPECT_EQ(skin->rect.height, static_cast<float>(skin->texture->height));
    EXPECT_EQ(skin->pivot, engine::Vector2(0, 0)) << "the lower-left corner";
    // Compares pointers: a second request for the same path has to return the same sprite object,
    // not an equal copy.
    EXPECT_EQ(GameTools::GetTexture2Sprite("Textures/Skin/3/di"), skin) << "made once";

    EXPECT_EQ(GameTools::GetSprite("Sprites/UI/none"), nullptr);
    EXPECT_EQ(GameTools::GetTexture2Sprite("Textures/none"), nullptr);
}

// The world point lies under the same pixel as the interface point, at the depth asked for.
TEST_F(GameToolsTest, AnInterfacePointBecomesTheGamePointUnderTheSamePixel) {
    const engine::Camera* uiCamera = ui().uiCamera;
    const engine::Camera* game = GameManager::Instance()->GameCamera;
    const Vector3 icon = ui().GetMaxSphereUIPos();
    // Zero and a depth on either side of it, so that a conversion that ignored the argument or its
    // sign would fail.
    for (float z : {0.0f, -3.0f, 1.5f}) {
        SCOPED_TRACE(z);
        const Vector3 world = GameTools::UI2WorldPos(icon, z);
        EXPECT_NEAR(world.z, z, 1e-3f);
        // Both points are projected back to the screen, each by its own camera, and must agree to
        // a twentieth of a pixel.
        const Vector3 a = uiCamera->WorldToScreenPoint(icon);
        const Vector3 b = game->WorldToScreenPoint(world);
        EXPECT_NEAR(a.x, b.x, 0.05f);
        EXPECT_NEAR(a.y, b.y, 0.05f);
    }
}

TEST_F(GameToolsTest, TheRatingRequestOpensThisGamesPageInTheStoreAppOnly) {
    auto activity = services::AndroidStandIns::Install(runtime());
    engine::JavaBridge::Instance().ClearCalls();
    GameTools::OnRateToMarket();
    const std::string player = GameTools::kPlayerClass;
    EXPECT_EQ(
        Renumbered(engine::JavaBridge::Instance().CallTexts()),
        (std::vector<std::string>{
            "new android.content.Intent() -> android.content.Intent#1",
            "android.content.Intent.ACTION_VIEW -> android.intent.action.VIEW",
            "android.content.Intent#1.setAction(android.intent.action.VIEW) -> null",
            "android.net.Uri.parse(market://details?id=com.orbfuse.game) -> android.net.Uri#2",
            "android.content.Intent#1.setData(android.net.Uri#2) -> null",
            "android.content.Intent#1.setPackage(com.android.vending) -> null",
            player + ".currentActivity -> android.app.Activity#3",
            "android.app.Activity#3.startActivity(android.content.Intent#1) -> null",
        }));
    EXPECT_EQ(activity->storePagesOpened,
              std::vector<std::string>{"market://details?id=com.orbfuse.game"});
}

TEST_F(GameToolsTest, ChineseInEitherScriptIsChineseAndNothingElseIs) {
    const struct {
        const char* name;
        bool chinese;
    } cases[] = {{"ChineseSimplified", true}, {"ChineseTraditional", true}, {"Chinese", true},
                 {"Japanese", false},         {"English", false},           {"Korean", false}};
    for (const auto& c : cases) {
        // An assertion rather than an expectation: had the override been refused, the next check
        // would judge the language of the previous case.
        ASSERT_TRUE(engine::Device::Instance().SetLanguageOverride(c.name)) << c.name;
        EXPECT_EQ(GameTools::GetLanguageIsChinese(), c.chinese) << c.name;
    }
}

}  // namespace
}  // namespace uitest
