#pragma once

#include "engine/core/MathTypes.h"

namespace engine {
template <class T>
class FieldList;
}

namespace Config::ConfigData {

// Tuning values of the configuration asset Config/GameConfig (JSON, one member per field; a
// member left out keeps the default below).
struct GameConfig {
    int initCoin = 90;           // not read: a new profile's coins are the profile's own default
    int skinId = 0;              // skin given when the owned-skin list is empty
    int levelUpAward = 5;        // not read
    int levelUpAwardDouble = 5;  // not read
    int getNumDoubel = 5;        // award multiplier after a rewarded video
    int skinPrice = 100;         // coins for a skin unlock in the shop
    int propPrice = 50;          // coins for a random prop in the shop
    int shopFirseAdsCoin = 100;  // coins for the first rewarded video watched in the shop
    int shopAdsCoin = 50;        // coins for every later one
    float shakeRange = 0.05f;    // camera-shake amplitude
    float shakeTime = 1.0f;      // camera-shake duration, seconds
    engine::Vector3 shakeDir{1, 1, 1};  // camera-shake direction weights

    static void Describe(engine::FieldList<GameConfig>& f);
};

}  // namespace Config::ConfigData
