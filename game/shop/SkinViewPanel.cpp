/*
 * Feeds the skin grid and moves one shared marker between its cells. The grid asks
 * OnGetItemByRowColumn for a cell, which is initialised once and refilled at each reuse; the cell
 * of the current skin then announces itself through ShopManager, and SelsctSkin attaches the
 * marker to it. Unlocks take the same route through the shop's events, with the profile updated
 * here first.
 */
#include "game/shop/SkinViewPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/GridView.h"
#include "game/player/PlayerManager.h"
#include "game/shop/ShopManager.h"
#include "game/shop/SkinUIItem.h"
#include "game/tables/BLTools.h"
#include "game/tables/ModelManager.h"
#include "game/tables/SkinDataModel.h"

ENGINE_REGISTER_COMPONENT(SkinViewPanel)

void SkinViewPanel::Init() {
    ShopManager& shop = ShopManager::Instance();
    // Connected before the grid is set up, because filling the current skin's cell already raises
    // this event and the marker would otherwise stay hidden.
    select_ = shop.OnSelectSkin.Connect([this](engine::Transform* tf) { SelsctSkin(tf); });
    engine::GameObject* marker = BLTools::GetChild(transform(), "SelectImg");
    selectTf = marker ? marker->transform() : nullptr;
    ParkMarker();

    skinDataModelsDic.clear();
    if (const auto* table = Tables::ModelManager::Instance().Find("SkinData"))
        for (const auto& [num, skin] : table->GetModels<Tables::SkinDataModel>())
            if (skin)
                skinDataModelsDic[num] = skin;

    // Before any cell exists, so the skin is in the profile before a cell hears of it.
    unlock_ = shop.OnSkinUnLock.Connect([this](int skin) { UnLockSkin(skin); });
    grid = gameObject()->GetComponent<engine::GridView>();
    if (grid)
        grid->InitGridView(static_cast<int>(skinDataModelsDic.size()),
                           [this](engine::GridView& g, int index, int row, int column) {
                               return OnGetItemByRowColumn(g, index, row, column);
                           });
}

const Tables::SkinDataModel* SkinViewPanel::GetItemDataById(int itemId) const {
    auto it = skinDataModelsDic.find(itemId);
    return it == skinDataModelsDic.end() ? nullptr : it->second;
}

engine::GridItem* SkinViewPanel::OnGetItemByRowColumn(engine::GridView& gridView, int itemIndex,
                                                      int row, int column) {
    // The grid index serves directly as the table key, so with n skins the keys need to be 0 to n
    // - 1; an index without a row yields no cell.
    const Tables::SkinDataModel* data = GetItemDataById(itemIndex);
    if (!data)
        return nullptr;
    engine::GridItem* item = gridView.NewListViewItem("SkinUIItem");
    if (!item)
        return nullptr;
    auto* cell = item->gameObject()->GetComponent<SkinUIItem>();
    if (!cell)
        return nullptr;
    // A recycled item comes back already initialised, so its handlers are connected only the first
    // time.
    if (!item->isInitHandlerCalled) {
        item->isInitHandlerCalled = true;
        cell->Init();
    }
    // If the cell that held the marker for skin 3 is reused for skin 9, the marker would travel
    // along. It is parked before SetItemData, which claims it back when the new skin is the
    // current one.
    if (selectTf && selectTf->parent() == cell->transform() &&
        data->num() != PlayerManager::Instance().GetCurrentSkin())
        ParkMarker();
    cell->SetItemData(data, itemIndex, row, column);
    return item;
}

void SkinViewPanel::UnLockSkin(int skinId) {
    if (!GetItemDataById(skinId))
        return;
    // The profile changes before the grid scrolls, so cells filled by the move already find the
    // skin owned.
    PlayerManager::Instance().AddSkin(skinId);
    if (grid)
        grid->MoveToItemIndex(skinId, 0, 0);
}

void SkinViewPanel::SelsctSkin(engine::Transform* tf) {
    if (!selectTf || !tf)
        return;
    // Keeps the local placement instead of the world one; the zero position below then puts the
    // marker at the cell's origin.
    selectTf->SetParent(tf, false);
    selectTf->SetLocalPosition({0, 0, 0});
    selectTf->SetAsLastSibling();
    selectTf->gameObject()->SetActive(true);
}

void SkinViewPanel::ParkMarker() {
    if (!selectTf)
        return;
    // Back under the panel, so the marker no longer belongs to a cell that may be reused.
    selectTf->SetParent(transform(), false);
    selectTf->gameObject()->SetActive(false);
}
