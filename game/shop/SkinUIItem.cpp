/*
 * Binds a recycled grid cell to a skin. Init connects the tap and the unlock event once;
 * SetItemData then runs at each reuse and replaces skinId, which the handlers compare against, so
 * they follow the skin now shown. A selection is announced through ShopManager with the cell's
 * transform, to which the skin panel attaches its marker.
 */
#include "game/shop/SkinUIItem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/player/PlayerManager.h"
#include "game/shop/ShopManager.h"
#include "game/tables/BLTools.h"
#include "game/tables/SkinDataModel.h"
#include "game/ui/GameTools.h"

ENGINE_REGISTER_COMPONENT(SkinUIItem)

void SkinUIItem::Init() {
    iconImg = gameObject()->GetComponent<engine::Image>();
    btn = gameObject()->GetComponent<engine::Button>();
    lockImg = BLTools::GetChild(transform(), "lockImg");
    if (btn)
        click_ = btn->onClick.Connect([this] { SelectSkin(); });
    unlock_ = ShopManager::Instance().OnSkinUnLock.Connect([this](int n) { OnUnLock(n); });
}

void SkinUIItem::SetItemData(const Tables::SkinDataModel* itemData, int, int, int) {
    if (!itemData)
        return;
    skinId = itemData->num();
    if (iconImg)
        iconImg->SetSprite(GameTools::GetTexture2Sprite(itemData->icon()));
    PlayerManager& player = PlayerManager::Instance();
    // The current skin's cell claims the marker whenever it is filled, because the marker may have
    // been parked when an earlier cell was reused.
    if (skinId == player.GetCurrentSkin())
        ShopManager::Instance().SelectSkin(transform());
    const std::vector<int>& owned = player.GetAllSkin();
    ShowOwned(std::find(owned.begin(), owned.end(), skinId) != owned.end());
}

void SkinUIItem::SelectSkin() {
    PlayerManager& player = PlayerManager::Instance();
    if (skinId == player.GetCurrentSkin())
        return;
    ShopManager::Instance().SelectSkin(transform());
    player.SetCurrentSkin(skinId);
}

// Each initialised cell hears an unlock, and those showing another skin ignore it. Cells filled
// later take their lock state from the profile in SetItemData.
void SkinUIItem::OnUnLock(int n) {
    if (n != skinId)
        return;
    ShopManager::Instance().SelectSkin(transform());
    ShowOwned(true);
}

void SkinUIItem::ShowOwned(bool owned) {
    // A locked cell does not react to taps.
    if (btn)
        btn->SetEnabled(owned);
    if (lockImg)
        lockImg->SetActive(!owned);
}
