#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Shared.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/main/GameManager.h"
#include "game/play/EventManager.h"
#include "game/play/ObjectPool.h"
#include "game/play/PlayManager.h"
#include "game/play/SphereItem.h"
#include "game/player/PlayerManager.h"
#include "game/ui/GetPanel.h"
#include "game/ui/LevelUpPanel.h"
#include "game/ui/PlayGuide.h"
#include "game/ui/RestGamePanel.h"
#include "game/ui/RevivePanel.h"
#include "game/ui/UIManager.h"
#include "services/adsdk/LocalAdNetwork.h"
#include "tests/game/ads/AdsTestSupport.h"

namespace paneltest {

// The real game started headless on the scripted ad network, its interface built by the UI root,
// and the first frame played.
class PanelTest : public adstest::AdsTest {
protected:
    // With local ad settings, the game plays on the local network instead, as the program does.
    explicit PanelTest(const char* localAds = nullptr) {
        if (localAds)
            local = &UseLocalNetwork(localAds);
        GameManager::Init();
        canvas = UIManager::Instance()->uiCanvas->gameObject();
        StepFrames(1);
    }

    PlayManager& play() { return PlayManager::Instance(); }
    EventManager& queue() { return EventManager::Instance(); }
    PlayerManager& player() { return PlayerManager::Instance(); }

    engine::GameObject* Panel(const std::string& name) {
        engine::Transform* t = canvas->transform()->Find(name);
        EXPECT_NE(t, nullptr) << name;
        return t ? t->gameObject() : nullptr;
    }
    engine::GameObject* Find(const std::string& panel, const std::string& path) {
        engine::Transform* t = Panel(panel)->transform()->Find(path);
        EXPECT_NE(t, nullptr) << panel << "/" << path;
        return t ? t->gameObject() : nullptr;
    }
    engine::Button* ButtonAt(const std::string& panel, const std::string& path) {
        return Find(panel, path)->GetComponent<engine::Button>();
    }
    bool Shown(const std::string& panel) { return Panel(panel)->activeSelf(); }

    // A finger down and up again on an object, through the touch list as a player's.
    void Tap(const engine::GameObject* go) {
        engine::Canvas::ForceUpdateCanvases();
        engine::Rect r;
        ASSERT_TRUE(engine::Canvas::ScreenRectOf(go, r)) << go->name;
        TapAt(r.center());
    }
    void TapAt(engine::Vector2 at) {
        engine::Input::Instance().PressFinger(0, at);
        StepFrames(1);
        engine::Input::Instance().ReleaseFinger(0, at);
        StepFrames(1);
    }
    void Tap(const std::string& panel, const std::string& path) { Tap(Find(panel, path)); }

    // A sphere of the board at a point, free under physics, as the board restore places one.
    SphereItem* Place(int number, const engine::Vector3& at) {
        auto* s = static_cast<SphereItem*>(ObjectPool::Instance().GetSphere(number));
        s->transform()->SetParent(play()._sphereGroup->transform(), true);
        s->RecoveryInit(at);
        play().AddGameSphere(s);
        s->Down();
        return s;
    }

    // The rewarded video the player starts with a panel's button, from the scripted network.
    engine::Shared<services::RewardVideoAd> Video() {
        return net.shownRewards.empty() ? nullptr : net.shownRewards.back();
    }
    void WatchToEnd(const engine::Shared<services::RewardVideoAd>& ad) {
        net.WatchRewardToEnd(ad);
        Deliver();
    }
    void CloseEarly(const engine::Shared<services::RewardVideoAd>& ad) {
        net.FireReward(ad, [](services::IRewardAdInteractionListener& l) { l.OnAdClose(); });
        Deliver();
    }

    engine::GameObject* canvas = nullptr;
    services::LocalAdNetwork* local = nullptr;
};

}  // namespace paneltest
