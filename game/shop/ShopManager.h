#pragma once

#include <map>
#include <vector>

#include "engine/core/Event.h"

namespace engine {
class Transform;
}
namespace Tables {
class SkinDataModel;
}

// The shop's rules that are not the screen's: which skin a purchase gives (a random one the
// player does not own yet) and which prop (a random one), and the notifications through which
// the shop's screen learns of a purchase or of a newly selected skin. It takes no coins: the
// shop panel charges the price, and only when a purchase here has granted something.
class ShopManager {
public:
    static ShopManager& Instance();

    // With the number of the skin a purchase gives.
    engine::Event<int> OnSkinUnLock;
    // With the id of the prop a purchase gave, after the profile's count has changed.
    engine::Event<int> OnShopProp;
    // With the skin cell that is now the selected one.
    engine::Event<engine::Transform*> OnSelectSkin;

    std::map<int, const Tables::SkinDataModel*> skinDataModelsDic;
    // Every skin's number, in table order.
    std::vector<int> gameAllSkin;

    // Reads the skin table; once, at its turn in the start-up order.
    void Init();
    // Draws a skin the player does not own and announces it; false, with nothing announced,
    // when the player owns every skin.
    bool SkinUnLock();
    // Gives the player one prop drawn at random and announces it; false when the prop table is
    // empty.
    bool RandomAddprop();
    void SelectSkin(engine::Transform* tf);

private:
    // -1 when nothing is left to draw.
    int GetRandomOneUnlockSkin();

    std::vector<int> candidates_;
};
