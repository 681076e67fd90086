#pragma once

#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Subscription.h"
#include "engine/core/Transient.h"

namespace engine {
class Button;
class LocalizedText;
class Text;
class Toggle;
}  // namespace engine
class PropViewPanel;
class ShopHint;
class SkinViewPanel;

// The shop window on the canvas child "ShopPanel": a skin tab and a prop tab, a coin button that
// buys at the open tab's price (a random skin not owned yet, or a random prop), an ad button
// that pays coins for a watched rewarded video (more for the first), and the purchase hint.
// The tabs' toggles switch the views as scene set-up; this code reads which view is active.
class ShopPanel : public engine::ComponentOf<ShopPanel> {
public:
    // The price of the coin button: the open tab's, from the moment the shop shows.
    engine::Transient<int> useCoin = 0;
    // The coins the ad button pays.
    engine::Transient<int> adsCoin = 0;
    engine::Transient<engine::Button*> closeBtn;
    engine::Transient<engine::Text*> coinText;
    engine::Transient<engine::Button*> CoinBtn;
    engine::Transient<engine::Text*> coinBtnText;
    engine::Transient<engine::Button*> adsBtn;
    engine::Transient<engine::Text*> adsBtnText;
    engine::Transient<SkinViewPanel*> skinViewPanel;
    engine::Transient<PropViewPanel*> propViewPanel;
    engine::Transient<engine::Toggle*> skinToggle;
    engine::Transient<engine::Toggle*> propToggle;
    engine::Transient<ShopHint*> shopHint;

    // Once, by the UI root while it initialises its panels.
    void Init();

    void ShowUI();
    void CloseUI();
    void ClickCoin();
    void ClickAds();
    void SkinToggleChanged(bool isOn);
    void PropToggleChanged(bool isOn);

    void OnCoinChanged(int coin);
    void OnRewardedReadyChanged(bool ready);
    void IsFirstShopAdsChangedEvent(bool flag);
    // Whether the player owns as many skins as the table has.
    static bool AllSkinsOwned();

private:
    void InitUI();
    void InitEvent();
    bool SkinViewActive() const;
    bool PropViewActive() const;
    // The coin button on the open tab: never on the skin tab with every skin owned, else
    // exactly when the coins reach the price.
    void RefreshCoinBtn(int coin);
    // The coin button usable or not; when not, the line above it says why: every skin owned,
    // else too few coins.
    void SetCoinBtn(bool allSkinsOwned, int coin);
    void ShowAdsCoin();

    engine::Transient<engine::LocalizedText*> coinHint_;
    std::vector<engine::Subscription> subscriptions_;
};
