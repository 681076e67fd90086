#pragma once

#include <cstddef>
#include <string>
#include <utility>

// Many times what the tray holds: a saved board beyond it is none this game wrote, and placing
// it all would not leave a playable start.
inline constexpr std::size_t kSavedBoardLimit = 1000;

// One sphere of the saved board: its number and its world position as "x,y,z".
struct SceneSphereData {
    int name = 0;
    std::string pos;

    SceneSphereData() = default;
    SceneSphereData(int name, std::string pos) : name(name), pos(std::move(pos)) {}
    friend bool operator==(const SceneSphereData&, const SceneSphereData&) = default;
};
