#pragma once

#include <map>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Subscription.h"
#include "engine/core/Transient.h"

namespace engine {
class GridItem;
class GridView;
class Transform;
}  // namespace engine
namespace Tables {
class SkinDataModel;
}

// The shop's skin tab: every skin in a recycling grid, locked or owned, with a marker on the
// current one. A purchased skin is written into the profile here, not by the cell that shows
// it: the grid only has cells for the rows in view, and makes them as they come into view.
class SkinViewPanel : public engine::ComponentOf<SkinViewPanel> {
public:
    engine::Transient<engine::GridView*> grid;
    std::map<int, const Tables::SkinDataModel*> skinDataModelsDic;
    // The selection marker.
    engine::Transient<engine::Transform*> selectTf;

    void Init();
    engine::GridItem* OnGetItemByRowColumn(engine::GridView& gridView, int itemIndex, int row,
                                           int column);
    const Tables::SkinDataModel* GetItemDataById(int itemId) const;
    // A purchase gave this skin: it is added and becomes current, and the grid shows it.
    void UnLockSkin(int skinId);
    // Puts the marker on the cell.
    void SelsctSkin(engine::Transform* tf);

private:
    // Takes the marker off a recycled cell that now shows another skin than the current one.
    void ParkMarker();

    engine::Subscription select_;
    engine::Subscription unlock_;
};
