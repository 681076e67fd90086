#include "game/shop/ShopManager.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/GameObject.h"
#include "engine/run/Single.h"
#include "game/player/PlayerManager.h"
#include "game/tables/SkinDataModel.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace {

// The shop's rules on the shipped tables and a new profile, without the interface: a draw is
// the draw alone, with none of the shop's cells taking the skin and dressing the tray in it.
class ShopManagerTest : public playertest::ProfileTest {
protected:
    ShopManagerTest() {
        Start();
        engine::Single<ShopManager>::Create().Init();
    }
    ShopManager& shop() { return ShopManager::Instance(); }
    PlayerManager& player() { return PlayerManager::Instance(); }
    void Own(std::initializer_list<int> skins) {
        std::vector<int>& owned = player().GetAllSkin();
        owned.assign(skins);
    }
    // The skins drawn by n purchases. In the game the shop's skin cell adds each one to the
    // profile; here it is left out, so every draw has the same choice.
    std::map<int, int> Draws(int n) {
        std::map<int, int> drawn;
        const std::vector<int> owned = player().GetAllSkin();
        auto sub = shop().OnSkinUnLock.Connect([&](int skin) {
            ++drawn[skin];
            EXPECT_EQ(player().GetAllSkin(), owned) << "the shop itself grants nothing";
        });
        for (int i = 0; i < n; ++i)
            shop().SkinUnLock();
        return drawn;
    }
};

TEST_F(ShopManagerTest, TheSkinTableInItsOrder) {
    EXPECT_EQ(shop().gameAllSkin, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    ASSERT_EQ(shop().skinDataModelsDic.size(), 8u);
    EXPECT_EQ(shop().skinDataModelsDic.at(5)->icon(), "Sprites/Shop/skin_5");
}

TEST_F(ShopManagerTest, ASkinPurchaseDrawsOnlySkinsNotOwnedEachEquallyOften) {
    Own({3});
    const auto drawn = Draws(7000);
    ASSERT_EQ(drawn.size(), 7u);
    EXPECT_EQ(drawn.count(3), 0u);
    for (const auto& [skin, times] : drawn)
        EXPECT_NEAR(times, 1000, 150) << "skin " << skin;
}

TEST_F(ShopManagerTest, TheLastSkinLeftIsAlwaysTheOneAndAllOwnedGivesNothing) {
    // Owned numbers outside the table and repeated ones do not change the choice.
    Own({0, 1, 2, 3, 4, 6, 7, 99, 2});
    EXPECT_EQ(Draws(50), (std::map<int, int>{{5, 50}}));
    Own({0, 1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(Draws(5), (std::map<int, int>{}));
    EXPECT_FALSE(shop().SkinUnLock());
}

TEST_F(ShopManagerTest, APropPurchaseGivesBombOrNeedleEquallyAndAnnouncesAfterTheCount) {
    std::map<int, int> given;
    auto sub = shop().OnShopProp.Connect([&](int id) {
        ++given[id];
        // given[id] was raised just above, so the two agree only if prop counts start at zero and
        // the manager adds the prop before it announces it.
        EXPECT_EQ(player().GetPropNum(id), given[id]) << "the count has changed already";
    });
    std::vector<std::string> order;
    // Both handlers append to one list, so its order is the order in which the two events fire.
    auto counts = player().PropNumChangedEvent.Connect(
        [&](int id, int) { order.push_back("count " + std::to_string(id)); });
    auto shown =
        shop().OnShopProp.Connect([&](int id) { order.push_back("shop " + std::to_string(id)); });
    for (int i = 0; i < 2000; ++i)
        EXPECT_TRUE(shop().RandomAddprop());
    ASSERT_EQ(given.size(), 2u);
    EXPECT_NEAR(given[0], 1000, 100);
    EXPECT_EQ(given[0] + given[1], 2000);
    ASSERT_GE(order.size(), 2u);
    EXPECT_TRUE(order[0].starts_with("count"));
    // Position 6 is just past "count ", so "count 1" leaves "1" and the second entry must be "shop
    // 1": the same prop, announced second.
    EXPECT_EQ(order[1], "shop " + order[0].substr(6));
}

TEST_F(ShopManagerTest, SelectingASkinCellAnnouncesIt) {
    engine::Transform* cell = engine::GameObject::Create("cell")->transform();
    engine::Transform* heard = nullptr;
    auto sub = shop().OnSelectSkin.Connect([&](engine::Transform* tf) { heard = tf; });
    shop().SelectSkin(cell);
    EXPECT_EQ(heard, cell);
}

}  // namespace
