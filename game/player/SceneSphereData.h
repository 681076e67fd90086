#pragma once

#include <string>
#include <utility>

// One sphere of the saved board: its number and its world position as "x,y,z".
struct SceneSphereData {
    int name = 0;
    std::string pos;

    SceneSphereData() = default;
    SceneSphereData(int name, std::string pos) : name(name), pos(std::move(pos)) {}
    friend bool operator==(const SceneSphereData&, const SceneSphereData&) = default;
};
