/*
 * Draws purchases at random and announces them through events, leaving the payment to the caller.
 * Init has to run before the first skin draw, which picks from the number list it fills; a prop
 * draw asks the table for its size instead. A skin draw only announces its result and leaves the
 * profile to a listener, while a prop draw changes the profile itself before announcing.
 */
#include "game/shop/ShopManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/run/Runtime.h"
#include "engine/run/Single.h"
#include "game/player/PlayerManager.h"
#include "game/tables/ModelManager.h"
#include "game/tables/SkinDataModel.h"

ShopManager& ShopManager::Instance() {
    return engine::Single<ShopManager>::Get();
}

void ShopManager::Init() {
    skinDataModelsDic.clear();
    gameAllSkin.clear();
    const auto* table = Tables::ModelManager::Instance().Find("SkinData");
    if (!table) {
        engine::Log::Error("商店没有皮肤数据");
        return;
    }
    for (const auto& [num, skin] : table->GetModels<Tables::SkinDataModel>()) {
        if (!skin)
            continue;
        skinDataModelsDic[num] = skin;
        gameAllSkin.push_back(skin->num());
    }
    candidates_.reserve(gameAllSkin.size());
}

int ShopManager::GetRandomOneUnlockSkin() {
    const std::vector<int>& owned = PlayerManager::Instance().GetAllSkin();
    candidates_.clear();
    for (int num : gameAllSkin) {
        const bool isOwned = std::find(owned.begin(), owned.end(), num) != owned.end();
        // A number that stands twice in the list counts once, so a repeated row does not raise its
        // chance: with 1, 2, 2, 3 listed and 1 owned, the candidates are 2 and 3.
        const bool listed =
            std::find(candidates_.begin(), candidates_.end(), num) != candidates_.end();
        if (!isOwned && !listed)
            candidates_.push_back(num);
    }
    if (candidates_.empty())
        return -1;
    const int at =
        engine::Runtime::Current().random().Range(0, static_cast<int>(candidates_.size()));
    return candidates_[static_cast<std::size_t>(at)];
}

bool ShopManager::SkinUnLock() {
    const int skin = GetRandomOneUnlockSkin();
    if (skin == -1)
        return false;
    OnSkinUnLock.Raise(skin);
    return true;
}

bool ShopManager::RandomAddprop() {
    const int count = Tables::ModelManager::Instance().Count("PropData");
    if (count <= 0) {
        engine::Log::Error("商店没有道具数据");
        return false;
    }
    // The drawn number is itself the prop id, so the ids have to run from 0 without gaps: four
    // rows give 0 to 3.
    const int id = engine::Runtime::Current().random().Range(0, count);
    PlayerManager::Instance().AddPropNum(id, 1);
    OnShopProp.Raise(id);
    return true;
}

void ShopManager::SelectSkin(engine::Transform* tf) {
    OnSelectSkin.Raise(tf);
}
