/*
 * Fills one grid cell with a prop's picture and count, then keeps the count current. Init must
 * come first, since it finds the widgets and subscribes; SetItemData then binds the cell to a prop
 * through prodId, which the event handler compares against.
 */
#include "game/shop/PropUIItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerManager.h"
#include "game/tables/BLTools.h"
#include "game/tables/PropDataModel.h"
#include "game/ui/GameTools.h"

ENGINE_REGISTER_COMPONENT(PropUIItem)

void PropUIItem::Init() {
    icon = BLTools::GetChild<engine::Image>(transform(), "Image");
    numText = BLTools::GetChild<engine::Text>(transform(), "NumText");
    propNum_ = PlayerManager::Instance().PropNumChangedEvent.Connect(
        [this](int propId, int num) { OnPropNumChanged(propId, num); });
}

void PropUIItem::SetItemData(const Tables::PropDataModel* itemData, int, int, int) {
    if (!itemData)
        return;
    prodId = itemData->id();
    if (icon) {
        icon->SetSprite(GameTools::GetSprite(itemData->shopIcon()));
        // Follows SetSprite because the native size is that of the sprite currently set.
        icon->SetNativeSize();
    }
    transform()->SetLocalPosition({0, 0, 0});
    ShowCount(PlayerManager::Instance().GetPropNum(prodId));
}

void PropUIItem::OnPropNumChanged(int propId, int num) {
    // Until SetItemData runs, prodId is -1, so changes to real props are ignored.
    if (propId == prodId)
        ShowCount(num);
}

void PropUIItem::ShowCount(int num) {
    if (numText)
        numText->SetText("x" + std::to_string(num));
}
