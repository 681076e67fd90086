/*
 * Ties each JSON key to the GameConfig field it fills, for ConfigManager::GetConfig to walk.
 */
#include "game/tables/GameConfig.h"

#include "engine/assets/ComponentRegistry.h"

namespace Config::ConfigData {

void GameConfig::Describe(engine::FieldList<GameConfig>& f) {
    // Keys must match the asset letter for letter, unusual spellings included: a key that is not
    // found is passed over without a log and its field keeps the default.
    f("initCoin", &GameConfig::initCoin)("skinId", &GameConfig::skinId)(
        "levelUpAward", &GameConfig::levelUpAward)("levelUpAwardDouble",
                                                   &GameConfig::levelUpAwardDouble)(
        "getNumDoubel", &GameConfig::getNumDoubel)("skinPrice", &GameConfig::skinPrice)(
        "propPrice", &GameConfig::propPrice)("shopFirseAdsCoin", &GameConfig::shopFirseAdsCoin)(
        "shopAdsCoin", &GameConfig::shopAdsCoin)("shakeRange", &GameConfig::shakeRange)(
        "shakeTime", &GameConfig::shakeTime)("shakeDir", &GameConfig::shakeDir);
}

}  // namespace Config::ConfigData
