/*
 * Opens the shop in the running game, works it by taps and compares what the panel shows with what
 * the player's profile holds. Coin, skin and prop events are used to look at the state in the
 * middle of a purchase, because the price must be the last thing to change. Textures and sprites
 * are compared by address, so the checks also depend on pictures being shared and not made again.
 * A test that sets no coins relies on the new profile's 90, and one that calls no Own on skin 3
 * being owned and worn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Localization.h"
#include "game/shop/PropUIItem.h"
#include "game/shop/PropViewPanel.h"
#include "game/tables/ModelManager.h"
#include "game/tables/PropDataModel.h"
#include "game/tables/SkinDataModel.h"
#include "game/ui/GameTools.h"
#include "tests/game/shop/ShopTest.h"

namespace shoptest {
namespace {

using Ints = std::vector<int>;

// The row is dereferenced unchecked, so n must be a skin of the table, 0 to 7.
const Tables::SkinDataModel& Skin(int n) {
    return *Tables::ModelManager::Instance().getModel<Tables::SkinDataModel>("SkinData", n);
}

// The tray's three shared materials show the skin's three textures.
::testing::AssertionResult TrayShows(int n) {
    GroundManager& ground = *GroundManager::Instance();
    auto& resources = engine::Resources::Instance();
    const struct {
        const char* part;
        engine::Material* material;
        const std::string& path;
    } parts[] = {{"back", ground.di, Skin(n).di()},
                 {"frame", ground.kuang, Skin(n).kuang()},
                 {"front", ground.mian, Skin(n).mian()}};
    // Stops at the first part that differs, so a failure names one part even if all three are
    // wrong. The comparison is by pointer and needs Load to return the same texture object for the
    // same path.
    for (const auto& p : parts) {
        if (!p.material)
            return ::testing::AssertionFailure() << "no " << p.part << " material";
        if (p.material->mainTexture != resources.Load<engine::Texture2D>(p.path))
            return ::testing::AssertionFailure() << "the " << p.part << " is not skin " << n;
    }
    return ::testing::AssertionSuccess();
}

using ShopPanelTest = ShopTest;

TEST_F(ShopPanelTest, OpensOnTheSkinTabWithItsPriceInForceAndTheTabsSwitchPriceAndView) {
    EXPECT_FALSE(shop().gameObject()->activeSelf());
    SetCoins(150);
    OpenShop();
    EXPECT_TRUE(Shown("View/SkinView"));
    EXPECT_FALSE(Shown("View/PropView"));
    // The button's label and the panel's useCoin must agree: the first is what the player reads,
    // the second the price held by the panel.
    EXPECT_EQ(TextOf("CoinBtn/Group/Text"), "100");
    EXPECT_EQ(shop().useCoin, 100);
    EXPECT_EQ(TextOf("Coin/Text"), "150");

    Tap("View/ViewToggle/PropToggle");
    EXPECT_FALSE(Shown("View/SkinView"));
    EXPECT_TRUE(Shown("View/PropView"));
    EXPECT_EQ(TextOf("CoinBtn/Group/Text"), "50");
    Tap("View/ViewToggle/SkinToggle");
    EXPECT_TRUE(Shown("View/SkinView"));
    EXPECT_EQ(TextOf("CoinBtn/Group/Text"), "100");

    // The tab authored as open charges its price from the first purchase on.
    Tap("CoinBtn");
    // 150 coins less the skin price of 100. Had the prop price of 50 stayed in force after the
    // switch back, 100 would be left.
    EXPECT_EQ(player().GetCoinNum(), 50);
    EXPECT_EQ(player().GetAllSkin().size(), 2u);

    // The purchase has put the hint up, so it is tapped away before the back button is used.
    Tap("Hint");
    Tap("BackBtn");
    EXPECT_FALSE(shop().gameObject()->activeSelf());
}

TEST_F(ShopPanelTest, TheCoinButtonIsUsableExactlyWhenTheCoinsReachTheOpenTabsPrice) {
    OpenShop();
    const struct {
        const char* tab;
        int coins;
        bool usable;
    } cases[] = {{"SkinToggle", 100, true}, {"SkinToggle", 99, false}, {"SkinToggle", 5000, true},
                 {"PropToggle", 50, true},  {"PropToggle", 49, false}, {"PropToggle", 0, false}};
    // The tab is opened before the coins are set, so the button has to react to a coin change and
    // not just to the tab switch. Each price is tried exactly and one coin below: 100 and 99, 50
    // and 49.
    for (const auto& c : cases) {
        Tap(std::string("View/ViewToggle/") + c.tab);
        SetCoins(c.coins);
        EXPECT_EQ(Usable("CoinBtn"), c.usable) << c.tab << " " << c.coins;
        // A tap on an unusable button buys nothing.
        const auto owned = player().GetAllSkin().size();
        // Both props are counted together because a prop purchase gives either one at random.
        const int bombs = player().GetPropNum(0), needles = player().GetPropNum(1);
        // Only unusable buttons are tapped. A purchase in a usable case would raise the hint over
        // the following cases.
        if (!c.usable) {
            Tap("CoinBtn");
            EXPECT_EQ(player().GetCoinNum(), c.coins);
            EXPECT_EQ(player().GetAllSkin().size(), owned);
            EXPECT_EQ(player().GetPropNum(0) + player().GetPropNum(1), bombs + needles);
        }
    }
}

// A purchase that cannot be made says why above its button, in the interface's language; a
// usable button has no such line.
TEST_F(ShopPanelTest, AnUnusableCoinButtonSaysWhy) {
    // The english column also gives the expected state of the button: a null means that it is
    // usable and the line hidden.
    const struct {
        const char* what;
        const char* tab;
        int coins;
        bool allSkins;
        const char* english;  // nullptr: no line
        const char* chinese;
    } cases[] = {
        {"a skin afforded", "SkinToggle", 100, false, nullptr, nullptr},
        {"a skin one coin short", "SkinToggle", 99, false, "Not enough coins", "金币不足"},
        {"every skin owned", "SkinToggle", 5000, true, "You own every skin", "皮肤已全部拥有"},
        {"a prop afforded", "PropToggle", 50, false, nullptr, nullptr},
        {"a prop one coin short", "PropToggle", 49, false, "Not enough coins", "金币不足"},
        {"a prop with every skin owned", "PropToggle", 50, true, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Skins are reset in both branches, since a full set left from the case before would make
        // the skin tab refuse whatever the coins.
        if (c.allSkins)
            Own({0, 1, 2, 3, 4, 5, 6, 7});
        else
            Own({3});
        SetCoins(c.coins);
        OpenShop();
        Tap(std::string("View/ViewToggle/") + c.tab);
        EXPECT_EQ(Usable("CoinBtn"), c.english == nullptr);
        EXPECT_EQ(Shown("CoinHint"), c.english != nullptr);
        if (c.english) {
            EXPECT_EQ(TextOf("CoinHint"), c.english);
            // The language changes while the line is on screen, so the text already shown must be
            // translated in place. English is put back for the next case, whose first check
            // expects it.
            engine::Localization::Instance().SetCurrentLanguage("Chinese");
            EXPECT_EQ(TextOf("CoinHint"), c.chinese);
            engine::Localization::Instance().SetCurrentLanguage("English");
        }
        Tap("BackBtn");
    }
    // The line follows the coins while the shop is open.
    Own({3});
    // With the shop left open, going from 99 to 100 coins must both hide the line and enable the
    // button, without a tab switch or a reopening.
    SetCoins(99);
    OpenShop();
    Tap("View/ViewToggle/SkinToggle");
    ASSERT_TRUE(Shown("CoinHint"));
    SetCoins(100);
    EXPECT_FALSE(Shown("CoinHint"));
    EXPECT_TRUE(Usable("CoinBtn"));
}

TEST_F(ShopPanelTest, BuyingASkinAddsItReskinsTheTrayMarksItShowsItThenTakesThePrice) {
    ASSERT_TRUE(TrayShows(3));
    SetCoins(100);
    OpenShop();
    ASSERT_EQ(MarkedCell(), CellOf(3));

    // When the price is taken, the skin is already given and its hint shown.
    int bought = -1;
    // Set inside the coin event, the one moment at which the order can be seen. After the tap
    // everything has happened and any order would look alike. The handler is connected after
    // SetCoins, so that change does not reach it.
    bool givenFirst = false;
    auto coins = player().CoinChangedEvent.Connect([&](int) {
        const Ints& owned = player().GetAllSkin();
        givenFirst = owned.size() == 2 && owned[1] == player().GetCurrentSkin() &&
                     shop().shopHint->gameObject()->activeSelf();
    });
    // The draw is random among the seven skins not owned, so the later checks use the number
    // announced here.
    auto drawn = ShopManager::Instance().OnSkinUnLock.Connect([&](int n) { bought = n; });
    Tap("CoinBtn");
    ASSERT_NE(bought, -1);
    EXPECT_TRUE(givenFirst);
    EXPECT_EQ(player().GetCoinNum(), 0);
    EXPECT_EQ(player().GetAllSkin(), (Ints{3, bought}));
    EXPECT_EQ(player().GetCurrentSkin(), bought);
    EXPECT_TRUE(TrayShows(bought));
    // CellOf finds only cells in view, so a cell here means that the grid has moved to the skin
    // wherever it lies in the table.
    ASSERT_NE(CellOf(bought), nullptr) << "scrolled into view";
    EXPECT_FALSE(Locked(bought));
    EXPECT_EQ(MarkedCell(), CellOf(bought));
    EXPECT_EQ(shop().shopHint->icon->sprite(), GameTools::GetTexture2Sprite(Skin(bought).icon()));
    EXPECT_FALSE(Usable("CoinBtn")) << "no coins left";
}

TEST_F(ShopPanelTest, WithEverySkinOwnedTheSkinTabSellsNothingAndTakesNothing) {
    Own({0, 1, 2, 3, 4, 5, 6, 7});
    SetCoins(1000);
    OpenShop();
    EXPECT_FALSE(Usable("CoinBtn"));
    // A coin change refreshes the button. This one must not enable it just because 2000 covers the
    // price of 100.
    SetCoins(2000);
    EXPECT_FALSE(Usable("CoinBtn")) << "whatever the coins";
    // Even a purchase that gets through draws nothing and costs nothing.
    int raised = 0;
    auto sub = ShopManager::Instance().OnSkinUnLock.Connect([&](int) { ++raised; });
    // Called directly, past the disabled button, to show that the handler itself takes no coins
    // when the draw finds nothing.
    shop().ClickCoin();
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(player().GetCoinNum(), 2000);
    EXPECT_FALSE(shop().shopHint->gameObject()->activeSelf());

    // The prop tab follows the coins against its own price.
    Tap("View/ViewToggle/PropToggle");
    // The full set of skins blocks the skin tab alone: 2000 coins cover the prop price of 50, and
    // 49 do not.
    EXPECT_TRUE(Usable("CoinBtn"));
    SetCoins(49);
    EXPECT_FALSE(Usable("CoinBtn"));
}

// Skins a newer build sold, and one owned twice, are kept in the profile but are no skins of this
// one: with a skin of the table still to get, the skin tab sells it.
TEST_F(ShopPanelTest, SkinsTheTableLacksOrRepeatsLeaveTheSkinTabSelling) {
    // Comparing the number of owned entries with the table's eight would fail here. The first case
    // has eight entries but lacks skin 7, and the second has ten and lacks it too. The third also
    // has ten, and they do cover 0 to 7.
    const struct {
        const char* name;
        std::initializer_list<int> owned;
        bool selling;
    } cases[] = {
        {"a repeat in the place of skin 7", {0, 1, 2, 3, 4, 5, 6, 6}, true},
        {"skins of a newer build", {0, 1, 2, 3, 4, 5, 6, 8, 9, -1}, true},
        {"every skin and more", {7, 0, 1, 2, 3, 4, 5, 6, 12, 7}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Own(c.owned);
        SetCoins(1000);
        OpenShop();
        EXPECT_EQ(Usable("CoinBtn"), c.selling);
        Tap("BackBtn");
    }
}

TEST_F(ShopPanelTest, TheSkinButtonIsRefreshedEachTimeTheShopShows) {
    Own({0, 1, 2, 3, 4, 5, 6});
    SetCoins(500);
    OpenShop();
    EXPECT_TRUE(Usable("CoinBtn"));
    Tap("BackBtn");
    // The coins stay at 500 between the two openings, so no coin event can refresh the button.
    // Only showing the shop again can turn it off.
    player().AddSkin(7);  // owned by other means while the shop was closed
    player().SetCurrentSkin(3);
    OpenShop();
    EXPECT_FALSE(Usable("CoinBtn"));
    Tap("CoinBtn");
    EXPECT_EQ(player().GetCoinNum(), 500);
}

TEST_F(ShopPanelTest, BuyingAPropCountsItOnItsCellShowsItsIconThenTakesThePrice) {
    OpenShop();
    Tap("View/ViewToggle/PropToggle");
    PropViewPanel& props = *shop().propViewPanel;
    ASSERT_EQ(props.grid->shownItemCount(), 2);
    // Takes the prop's id as its index in the grid and reads the text from the cell itself, so it
    // sees what the player sees and not the profile's count.
    const auto count = [&](int id) {
        return props.grid->GetShownItemByItemIndex(id)
            ->gameObject()
            ->GetComponent<PropUIItem>()
            ->numText->text;
    };
    EXPECT_EQ(count(0), "x0");
    EXPECT_EQ(count(1), "x0");

    int given = -1;
    bool countedFirst = false;
    auto shopped = ShopManager::Instance().OnShopProp.Connect([&](int id) { given = id; });
    auto coins = player().CoinChangedEvent.Connect([&](int) {
        // The test on given comes first so that no cell is looked up at index -1 if the price is
        // taken before the prop is announced.
        countedFirst =
            given >= 0 && count(given) == "x1" && shop().shopHint->gameObject()->activeSelf();
    });
    Tap("CoinBtn");
    ASSERT_GE(given, 0);
    EXPECT_TRUE(countedFirst);
    EXPECT_EQ(player().GetPropNum(given), 1);
    // The new profile's 90 coins less the prop price of 50.
    EXPECT_EQ(player().GetCoinNum(), 40);
    const auto* prop =
        Tables::ModelManager::Instance().getModel<Tables::PropDataModel>("PropData", given);
    EXPECT_EQ(shop().shopHint->icon->sprite(), GameTools::GetSprite(prop->shopIcon()));
    // Two missing sprites would compare equal in the check above, so a real one is asked for as
    // well.
    EXPECT_NE(shop().shopHint->icon->sprite(), nullptr);
}

TEST_F(ShopPanelTest, TappingAnOwnedSkinMakesItCurrentAndALockedOneDoesNothing) {
    Own({3, 5});
    OpenShop();
    ASSERT_TRUE(Locked(0));
    EXPECT_FALSE(Locked(5));
    Tap(CellOf(5)->gameObject());
    EXPECT_EQ(player().GetCurrentSkin(), 5);
    EXPECT_EQ(MarkedCell(), CellOf(5));
    EXPECT_TRUE(TrayShows(5));

    // Tapping the locked cell must leave the profile, the marker and the list of owned skins as
    // the tap on skin 5 left them.
    Tap(CellOf(0)->gameObject());
    EXPECT_EQ(player().GetCurrentSkin(), 5);
    EXPECT_EQ(MarkedCell(), CellOf(5));
    EXPECT_EQ(player().GetAllSkin(), (Ints{3, 5}));

    // Tapping the current skin changes nothing.
    int changes = 0;
    // Connected only now, so the change from skin 3 to skin 5 above is not counted.
    auto sub = player().CurrentSkinChangedEvent.Connect([&](int) { ++changes; });
    Tap(CellOf(5)->gameObject());
    EXPECT_EQ(changes, 0);
}

// Eight skins and a view of two rows of three: the last row has no cell until it is scrolled to.
TEST_F(ShopPanelTest, ASkinWhoseCellWasNeverMadeIsStillGivenWhenBought) {
    // With seven of eight skins owned, the draw can only give skin 7, which makes the result
    // certain.
    Own({0, 1, 2, 3, 4, 5, 6});
    SetCoins(100);
    OpenShop();
    ASSERT_EQ(CellOf(7), nullptr);
    // Shows that cells are made on demand. Skin 7 has none when it is bought, so giving it must
    // not depend on a cell that was there beforehand.
    EXPECT_LT(skinGrid().createdItemCount(), 8);
    Tap("CoinBtn");
    EXPECT_EQ(player().GetAllSkin().size(), 8u);
    EXPECT_EQ(player().GetCurrentSkin(), 7);
    EXPECT_EQ(player().GetCoinNum(), 0);
    ASSERT_NE(CellOf(7), nullptr);
    EXPECT_FALSE(Locked(7));
    EXPECT_EQ(MarkedCell(), CellOf(7));
    EXPECT_TRUE(TrayShows(7));
    // On screen inside the view, not only made.
    engine::Canvas::ForceUpdateCanvases();
    engine::Rect view, cell;
    ASSERT_TRUE(engine::Canvas::ScreenRectOf(skins().gameObject(), view));
    ASSERT_TRUE(engine::Canvas::ScreenRectOf(CellOf(7)->gameObject(), cell));
    // Half a pixel of slack allows for rounding in the layout.
    EXPECT_GE(cell.yMin(), view.yMin() - 0.5f);
    EXPECT_LE(cell.yMax(), view.yMax() + 0.5f);
}

TEST_F(ShopPanelTest, TheMarkerStaysWithTheCurrentSkinWhenItsCellIsRecycled) {
    Own({0, 1, 2, 3, 4, 5, 6, 7}, 0);
    OpenShop();
    ASSERT_EQ(MarkedCell(), CellOf(0));
    // Scrolling hands the cells that leave the view to other skins. A marker left on its old cell
    // would then point at a skin that is not the current one.
    skinGrid().MoveToItemIndex(6, 0, 0);
    ASSERT_EQ(CellOf(0), nullptr) << "scrolled out of view";
    for (int skin = 0; skin < 8; ++skin) {
        if (CellOf(skin)) {
            EXPECT_NE(MarkedCell(), CellOf(skin)) << "no marker on skin " << skin;
        }
    }
    // Back at the top, skin 0 has a cell again, perhaps a different one, and the marker must
    // return to it.
    skinGrid().MoveToItemIndex(0, 0, 0);
    EXPECT_EQ(MarkedCell(), CellOf(0));
}

TEST_F(ShopPanelTest, TheAdButtonPaysTheFirstShopRewardOnceThenTheUsualOne) {
    OpenShop();
    EXPECT_EQ(TextOf("AdsBtn/Group/Text"), "+100");
    EXPECT_FALSE(Usable("AdsBtn")) << "no video ready";
    ReadyReward();
    EXPECT_TRUE(Usable("AdsBtn"));

    // Closed before its end: nothing.
    Tap("AdsBtn");
    ASSERT_EQ(net.shownRewards.size(), 1u);
    EXPECT_FALSE(Usable("AdsBtn"));
    // Closing without a reward pays nothing and leaves the first-time bonus unspent, so the label
    // still offers 100.
    net.FireReward(net.shownRewards.back(),
                   [](services::IRewardAdInteractionListener& l) { l.OnAdClose(); });
    Deliver();
    EXPECT_EQ(player().GetCoinNum(), 90);
    EXPECT_TRUE(player().GetIsShopFirstAds());
    EXPECT_EQ(TextOf("AdsBtn/Group/Text"), "+100");

    // Each label is the offer for the next video, read after the payment: 90 + 100 = 190 with +50
    // now shown, then 190 + 50 = 240 with +50 again.
    const struct {
        int coins;
        const char* label;
    } watched[] = {{190, "+50"}, {240, "+50"}};
    for (const auto& w : watched) {
        ReadyReward();
        Tap("AdsBtn");
        net.WatchRewardToEnd(net.shownRewards.back());
        Deliver();
        EXPECT_EQ(player().GetCoinNum(), w.coins);
        EXPECT_EQ(TextOf("AdsBtn/Group/Text"), w.label);
        EXPECT_EQ(TextOf("Coin/Text"), std::to_string(w.coins));
    }
    EXPECT_FALSE(player().GetIsShopFirstAds());
}

TEST_F(ShopPanelTest, TheHintTurnsUntilTappedAndThenStops) {
    SetCoins(100);
    OpenShop();
    Tap("CoinBtn");
    ShopHint& hint = *shop().shopHint;
    ASSERT_TRUE(hint.gameObject()->activeSelf());
    EXPECT_TRUE(hint.tw.IsActive());
    const float before = hint.tf->localEulerAngles().z;
    StepSeconds(1);
    const float turned = hint.tf->localEulerAngles().z;
    // The absolute value allows either direction. If the angle wraps at 360, a turn of 24 degrees
    // reads as a difference of 336, which passes too.
    EXPECT_GT(std::abs(turned - before), 10.0f) << "24 degrees a second";

    Tap("Hint");
    EXPECT_FALSE(hint.gameObject()->activeSelf());
    EXPECT_FALSE(hint.tw.IsActive());
    // Read after the tap, so the exact comparison a second later fails if the tween makes even one
    // more step.
    const float stopped = hint.tf->localEulerAngles().z;
    StepSeconds(1);
    EXPECT_EQ(hint.tf->localEulerAngles().z, stopped) << "stopped where it was";
    EXPECT_TRUE(shop().gameObject()->activeSelf()) << "the shop stays open";
}

TEST_F(ShopPanelTest, PicturesMadeFromTexturesAreMadeOnceAndShared) {
    // Two skins are left, so each of the two rounds makes a real purchase, and 1000 coins cover
    // both.
    Own({0, 1, 2, 3, 4, 5});
    SetCoins(1000);
    OpenShop();
    const engine::Sprite* icon0 = CellOf(0)->iconImg->sprite();
    ASSERT_NE(icon0, nullptr);
    for (int i = 0; i < 2; ++i) {
        Tap("CoinBtn");
        Tap("Hint");
        Tap("BackBtn");
        OpenShop();
        // Scrolling down and back makes the cells change skins and set their icons anew, which is
        // when a second sprite for the same texture would appear.
        skinGrid().MoveToItemIndex(6, 0, 0);
        skinGrid().MoveToItemIndex(0, 0, 0);
    }
    EXPECT_EQ(CellOf(0)->iconImg->sprite(), icon0);
    EXPECT_EQ(GameTools::GetTexture2Sprite(Skin(0).icon()), icon0);
    for (int skin = 0; skin < 8; ++skin) {
        // Skins out of view have no cell and are skipped.
        if (SkinUIItem* cell = CellOf(skin)) {
            EXPECT_EQ(cell->iconImg->sprite(), GameTools::GetTexture2Sprite(Skin(skin).icon()));
        }
    }
}

}  // namespace
}  // namespace shoptest
