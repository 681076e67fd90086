#pragma once

#include <utility>
#include <vector>

#include "game/player/SceneSphereData.h"

// Everything the player keeps, as the save file player_data stores it (see PlayerDataJson).
struct PlayerData {
    int maxScore = 0;
    int playerLevel = 1;
    bool isSfx = true;
    bool isMusic = true;
    bool isVibbation = true;
    std::vector<SceneSphereData> gameScene;  // the saved board, in board-list order
    int currentScore = 0;
    int currentFuseNum = 0;  // fusions since the last level-up
    bool isNeedleGuide = false;
    int coinNum = 90;
    int currentSkin = -1;            // -1: none chosen yet
    std::vector<int> playerAllSkin;  // owned skins, in the order acquired
    bool isFirstShopAds = true;
    std::vector<std::pair<int, int>> propDic;  // prop id -> count, in the order first given
    int maxSphereNum = 0;                      // top spheres (4096) made
    int isPingFen = -1;                        // rating flag: -1 unset, 0 or 1
    bool isShow1024Get = true;
    bool isShow2048Get = true;

    friend bool operator==(const PlayerData&, const PlayerData&) = default;
};
