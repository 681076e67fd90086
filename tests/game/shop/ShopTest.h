#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridView.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/main/GameManager.h"
#include "game/play/GroundManager.h"
#include "game/player/PlayerManager.h"
#include "game/shop/ShopHint.h"
#include "game/shop/ShopManager.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/SkinUIItem.h"
#include "game/shop/SkinViewPanel.h"
#include "game/ui/UIManager.h"
#include "tests/game/ads/AdsTestSupport.h"

namespace shoptest {

// The real game started headless on the scripted ad network, with its interface as the UI root
// builds it; the shop is opened and used through the touch list, as a player would.
class ShopTest : public adstest::AdsTest {
protected:
    ShopTest() {
        engine::Instantiate(
            engine::Resources::Instance().Load<engine::GameObject>("SceneGo/MainScene"));
        GameManager::Init();
        StepFrames(1);
    }

    PlayerManager& player() { return PlayerManager::Instance(); }
    ShopPanel& shop() { return *UIManager::Instance()->shopPanel; }
    SkinViewPanel& skins() { return *shop().skinViewPanel; }
    engine::GridView& skinGrid() { return *skins().grid; }

    engine::GameObject* Find(const std::string& path) {
        engine::Transform* t = shop().transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
    bool Shown(const std::string& path) { return Find(path)->activeInHierarchy(); }
    bool Usable(const std::string& path) {
        return Find(path)->GetComponent<engine::Button>()->IsInteractable();
    }
    std::string TextOf(const std::string& path) {
        return Find(path)->GetComponent<engine::Text>()->text;
    }

    // A press and its release on later frames, where a finger would tap.
    void TapAt(engine::Vector2 at) {
        engine::Input::Instance().PressFinger(0, at);
        StepFrames(1);
        engine::Input::Instance().ReleaseFinger(0, at);
        StepFrames(1);
    }
    void Tap(const engine::GameObject* go) {
        engine::Canvas::ForceUpdateCanvases();
        engine::Rect r;
        ASSERT_TRUE(engine::Canvas::ScreenRectOf(go, r)) << go->name;
        TapAt(r.center());
    }
    void Tap(const std::string& path) { Tap(Find(path)); }
    // The HUD's shop button.
    void OpenShop() {
        Tap(UIManager::Instance()->uiCanvas->transform()->Find("Top/ShopBtn")->gameObject());
        ASSERT_TRUE(shop().gameObject()->activeSelf());
    }

    void SetCoins(int coins) { player().AddCoinNum(coins - player().GetCoinNum()); }
    // A profile owning these skins, as the shop shows it after a start with it.
    void Own(std::initializer_list<int> skins, int current = 3) {
        player().GetAllSkin().assign(skins);
        player().SetCurrentSkin(current);
        skinGrid().RefreshAllShownItem();
    }

    // The cell of the grid that shows the skin, if it is in view.
    SkinUIItem* CellOf(int skin) {
        engine::GridItem* item = skinGrid().GetShownItemByItemIndex(skin);
        return item ? item->gameObject()->GetComponent<SkinUIItem>() : nullptr;
    }
    bool Locked(int skin) {
        SkinUIItem* cell = CellOf(skin);
        return cell && cell->lockImg->activeSelf();
    }
    // The cell the selection marker is on, if it shows.
    SkinUIItem* MarkedCell() {
        engine::Transform* marker = skins().selectTf;
        if (!marker || !marker->gameObject()->activeInHierarchy() || !marker->parent())
            return nullptr;
        return marker->parent()->gameObject()->GetComponent<SkinUIItem>();
    }
};

}  // namespace shoptest
