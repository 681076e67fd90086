#pragma once

#include <map>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Transient.h"

namespace engine {
class GridItem;
class GridView;
}  // namespace engine
namespace Tables {
class PropDataModel;
}

// The shop's prop tab: every prop with the player's count, in a recycling grid.
class PropViewPanel : public engine::ComponentOf<PropViewPanel> {
public:
    engine::Transient<engine::GridView*> grid;
    std::map<int, const Tables::PropDataModel*> propDataModelDic;

    void Init();
    engine::GridItem* OnGetItemByRowColumn(engine::GridView& gridView, int itemIndex, int row,
                                           int column);
    const Tables::PropDataModel* GetItemDataById(int itemId) const;
};
