/*
 * Supplies the prop grid with cells. Init copies the usable rows of the prop table into a map by
 * id and gives the grid their number and a callback; the grid then asks the callback for each cell
 * it needs, and the callback binds a PropUIItem to the matching row.
 */
#include "game/shop/PropViewPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/GridView.h"
#include "game/shop/PropUIItem.h"
#include "game/tables/ModelManager.h"
#include "game/tables/PropDataModel.h"

ENGINE_REGISTER_COMPONENT(PropViewPanel)

void PropViewPanel::Init() {
    propDataModelDic.clear();
    if (const auto* table = Tables::ModelManager::Instance().Find("PropData"))
        for (const auto& [id, prop] : table->GetModels<Tables::PropDataModel>())
            if (prop)
                propDataModelDic[id] = prop;
    grid = gameObject()->GetComponent<engine::GridView>();
    if (grid)
        grid->InitGridView(static_cast<int>(propDataModelDic.size()),
                           [this](engine::GridView& g, int index, int row, int column) {
                               return OnGetItemByRowColumn(g, index, row, column);
                           });
}

const Tables::PropDataModel* PropViewPanel::GetItemDataById(int itemId) const {
    auto it = propDataModelDic.find(itemId);
    return it == propDataModelDic.end() ? nullptr : it->second;
}

engine::GridItem* PropViewPanel::OnGetItemByRowColumn(engine::GridView& gridView, int itemIndex,
                                                      int row, int column) {
    // The grid index serves directly as the prop id, so the ids have to run from 0 without gaps:
    // two props need ids 0 and 1. An index without a row yields no cell.
    const Tables::PropDataModel* data = GetItemDataById(itemIndex);
    if (!data)
        return nullptr;
    engine::GridItem* item = gridView.NewListViewItem("PropUIItem");
    if (!item)
        return nullptr;
    auto* cell = item->gameObject()->GetComponent<PropUIItem>();
    if (!cell)
        return nullptr;
    // The flag lives on the grid item, so an item that is handed out again gets new data without a
    // second Init.
    if (!item->isInitHandlerCalled) {
        item->isInitHandlerCalled = true;
        cell->Init();
    }
    cell->SetItemData(data, itemIndex, row, column);
    return item;
}
