#pragma once

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Subscription.h"
#include "engine/core/Transient.h"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine
namespace Tables {
class SkinDataModel;
}

// One cell of the skin grid: the skin's picture, a lock while it is not owned, and a tap that
// makes an owned skin the current one. Cells are recycled, so a cell shows whatever skin it was
// last given.
class SkinUIItem : public engine::ComponentOf<SkinUIItem> {
public:
    engine::Transient<engine::Image*> iconImg;
    engine::Transient<int> skinId = -1;
    engine::Transient<engine::Button*> btn;
    engine::Transient<engine::GameObject*> lockImg;

    // Once, when the grid first makes the cell.
    void Init();
    void SetItemData(const Tables::SkinDataModel* itemData, int itemIndex, int row, int column);
    void SelectSkin();
    // A purchase gave skin n (already in the profile): the cell showing it unlocks.
    void OnUnLock(int n);

private:
    void ShowOwned(bool owned);

    engine::Subscription click_;
    engine::Subscription unlock_;
};
