/*
 * Keeps the shop's price, button states and hint line in step with the open tab, the coin balance
 * and the readiness of ads. Init looks up the widgets first and then subscribes to the game's
 * events; from there on the class only reacts to clicks, toggles and events. The price in useCoin
 * is set by the tab handlers and read both when the button is enabled and when a purchase is
 * charged, so a tab handler has to run before the button means anything. Widgets missing from the
 * scene stay null, and most uses test for that.
 */
#include "game/shop/ShopPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ads/AdsMgr.h"
#include "game/player/PlayerManager.h"
#include "game/shop/PropViewPanel.h"
#include "game/shop/ShopHint.h"
#include "game/shop/ShopManager.h"
#include "game/shop/SkinViewPanel.h"
#include "game/tables/BLTools.h"
#include "game/tables/ConfigManager.h"
#include "game/tables/ModelManager.h"
#include "game/ui/UIManager.h"

ENGINE_REGISTER_COMPONENT(ShopPanel)

namespace {

const Config::ConfigData::GameConfig& GameConfig() {
    return Manager::ConfigManager::Instance().GetGameConfig();
}

}  // namespace

void ShopPanel::Init() {
    InitUI();
    InitEvent();
}

void ShopPanel::InitUI() {
    engine::Transform* root = transform();
    closeBtn = BLTools::GetChild<engine::Button>(root, "BackBtn");
    coinText = BLTools::GetChild<engine::Text>(root, "Coin/Text");
    CoinBtn = BLTools::GetChild<engine::Button>(root, "CoinBtn");
    coinBtnText = BLTools::GetChild<engine::Text>(root, "CoinBtn/Group/Text");
    coinHint_ = BLTools::GetChild<engine::LocalizedText>(root, "CoinHint");
    adsBtn = BLTools::GetChild<engine::Button>(root, "AdsBtn");
    adsBtnText = BLTools::GetChild<engine::Text>(root, "AdsBtn/Group/Text");
    // The handlers capture this, so the panel holds their subscriptions itself in subscriptions_.
    if (closeBtn)
        subscriptions_.push_back(closeBtn->onClick.Connect([this] { CloseUI(); }));
    if (CoinBtn)
        subscriptions_.push_back(CoinBtn->onClick.Connect([this] { ClickCoin(); }));
    if (adsBtn)
        subscriptions_.push_back(adsBtn->onClick.Connect([this] { ClickAds(); }));

    skinViewPanel = BLTools::GetChild<SkinViewPanel>(root, "View/SkinView");
    propViewPanel = BLTools::GetChild<PropViewPanel>(root, "View/PropView");
    if (skinViewPanel)
        skinViewPanel->Init();
    if (propViewPanel)
        propViewPanel->Init();

    skinToggle = BLTools::GetChild<engine::Toggle>(root, "View/ViewToggle/SkinToggle");
    propToggle = BLTools::GetChild<engine::Toggle>(root, "View/ViewToggle/PropToggle");
    if (skinToggle)
        subscriptions_.push_back(
            skinToggle->onValueChanged.Connect([this](bool on) { SkinToggleChanged(on); }));
    if (propToggle)
        subscriptions_.push_back(
            propToggle->onValueChanged.Connect([this](bool on) { PropToggleChanged(on); }));

    shopHint = BLTools::GetChild<ShopHint>(root, "Hint");
    if (shopHint)
        shopHint->Init();

    // This amount feeds only the label on the ad button. The payout in ClickAds reads the
    // configuration again.
    adsCoin = PlayerManager::Instance().GetIsShopFirstAds() ? GameConfig().shopFirseAdsCoin
                                                            : GameConfig().shopAdsCoin;
    ShowAdsCoin();
}

void ShopPanel::InitEvent() {
    // UIManager::Instance() is used unchecked, so the UI root has to exist before the panel is
    // initialised.
    subscriptions_.push_back(
        UIManager::Instance()->ClickShowShopEvent.Connect([this] { ShowUI(); }));
    PlayerManager& player = PlayerManager::Instance();
    subscriptions_.push_back(
        player.CoinChangedEvent.Connect([this](int coin) { OnCoinChanged(coin); }));
    subscriptions_.push_back(AdsMgr::Instance().OnRewardedReadyChanged.Connect(
        [this](bool ready) { OnRewardedReadyChanged(ready); }));
    subscriptions_.push_back(player.IsFirstShopAdsChangedEvent.Connect(
        [this](bool flag) { IsFirstShopAdsChangedEvent(flag); }));
}

void ShopPanel::ShowUI() {
    if (adsBtn)
        adsBtn->SetInteractable(AdsMgr::Instance().IsAdsReady(AdsMgr::AdsType::Rewarded));
    // The tab authored as open raised no change when it was set up: its price is put in force
    // here, and the buy button is made to fit the skins owned now.
    if (skinToggle && skinToggle->isOn())
        SkinToggleChanged(true);
    else if (propToggle && propToggle->isOn())
        PropToggleChanged(true);
    gameObject()->SetActive(true);
}

void ShopPanel::CloseUI() {
    gameObject()->SetActive(false);
}

// activeSelf is the view's own flag, so the answer does not depend on whether the shop window is
// showing. A coin change that arrives while the shop is closed still finds the right tab.
bool ShopPanel::SkinViewActive() const {
    return skinViewPanel && skinViewPanel->gameObject()->activeSelf();
}

bool ShopPanel::PropViewActive() const {
    return propViewPanel && propViewPanel->gameObject()->activeSelf();
}

bool ShopPanel::AllSkinsOwned() {
    // A skin owned twice, or one of a build with more skins, leaves a skin of this one to buy.
    return PlayerManager::Instance().OwnedSkinCount() >=
           Tables::ModelManager::Instance().Count("SkinData");
}

// Owning every skin blocks the button only on the skin tab; on the prop tab the first operand is
// false and the skins are not counted at all.
void ShopPanel::RefreshCoinBtn(int coin) {
    SetCoinBtn(SkinViewActive() && AllSkinsOwned(), coin);
}

// Owning every skin takes precedence over a lack of coins, in the state and in the text. At a
// price of 500, a balance of 500 enables the button and hides the line, while 499 disables it and
// shows "Shop/NoCoins".
void ShopPanel::SetCoinBtn(bool allSkinsOwned, int coin) {
    const bool usable = !allSkinsOwned && coin >= useCoin;
    if (CoinBtn)
        CoinBtn->SetInteractable(usable);
    if (!coinHint_)
        return;
    // The term is chosen before the line is activated below; for a usable button the old term
    // stays, as the line is hidden anyway.
    if (!usable)
        coinHint_->SetTerm(allSkinsOwned ? "Shop/AllSkins" : "Shop/NoCoins");
    coinHint_->gameObject()->SetActive(!usable);
}

// Switching tabs can report one toggle going off and another going on. Only the one going on sets
// the price, so the order of the two reports does not matter. The tab is known from the toggle
// itself, so the result does not depend on whether the view has been switched yet.
void ShopPanel::SkinToggleChanged(bool isOn) {
    if (!isOn)
        return;
    useCoin = GameConfig().skinPrice;
    if (coinBtnText)
        coinBtnText->SetText(std::to_string(useCoin));
    SetCoinBtn(AllSkinsOwned(), PlayerManager::Instance().GetCoinNum());
}

void ShopPanel::PropToggleChanged(bool isOn) {
    if (!isOn)
        return;
    useCoin = GameConfig().propPrice;
    if (coinBtnText)
        coinBtnText->SetText(std::to_string(useCoin));
    // Props can be bought repeatedly, so owned skins never block this tab and only the coins
    // decide.
    SetCoinBtn(false, PlayerManager::Instance().GetCoinNum());
}

void ShopPanel::OnCoinChanged(int coin) {
    if (coinText)
        coinText->SetText(std::to_string(coin));
    RefreshCoinBtn(coin);
}

// The balance is not checked here: the click relies on SetCoinBtn having disabled the button when
// the coins fall short of useCoin. Granting comes before paying, so a button refresh caused by the
// payment can already count the new skin.
void ShopPanel::ClickCoin() {
    ShopManager& shop = ShopManager::Instance();
    bool granted = false;
    if (SkinViewActive())
        granted = shop.SkinUnLock();
    else if (PropViewActive())
        granted = shop.RandomAddprop();
    // Coins only for what was given: with every skin owned nothing is drawn and nothing paid.
    if (granted)
        PlayerManager::Instance().UseCoin(useCoin);
}

// The reward callback captures nothing and reaches the player through the singleton, so it does
// not need this panel to be alive when the video ends.
void ShopPanel::ClickAds() {
    // Read when the reward runs, not when the button was pressed.
    AdsMgr::Instance().ShowRewardedVideo([] {
        PlayerManager& player = PlayerManager::Instance();
        if (player.GetIsShopFirstAds()) {
            player.SetIsShopFirstAds();
            player.AddCoinNum(GameConfig().shopFirseAdsCoin);
        } else {
            player.AddCoinNum(GameConfig().shopAdsCoin);
        }
    });
}

// A true flag needs no work, because InitUI has already chosen the first-ad amount. Once the flag
// is false, the label changes to the regular amount.
void ShopPanel::IsFirstShopAdsChangedEvent(bool flag) {
    if (flag)
        return;
    adsCoin = GameConfig().shopAdsCoin;
    ShowAdsCoin();
}

// Follows readiness as it changes; ShowUI also asks for the current state each time the shop
// opens.
void ShopPanel::OnRewardedReadyChanged(bool ready) {
    if (adsBtn)
        adsBtn->SetInteractable(ready);
}

void ShopPanel::ShowAdsCoin() {
    if (adsBtnText)
        adsBtnText->SetText("+" + std::to_string(adsCoin));
}
