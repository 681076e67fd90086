#pragma once

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Subscription.h"
#include "engine/core/Transient.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
namespace Tables {
class PropDataModel;
}

// One cell of the prop grid: the prop's shop picture and the player's count of it.
class PropUIItem : public engine::ComponentOf<PropUIItem> {
public:
    engine::Transient<engine::Image*> icon;
    engine::Transient<engine::Text*> numText;
    engine::Transient<int> prodId = -1;

    // Once, when the grid first makes the cell.
    void Init();
    void SetItemData(const Tables::PropDataModel* itemData, int itemIndex, int row, int column);
    void OnPropNumChanged(int propId, int num);

private:
    void ShowCount(int num);

    engine::Subscription propNum_;
};
