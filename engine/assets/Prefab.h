#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"

namespace engine {

class Resources;

// A loaded prefab: a tree of objects outside any scene. Its components never run; Instantiate
// copies the tree into the scene.
class Prefab : public Asset {
public:
    GameObject* root() const { return root_; }

    // Builds the tree from the prefab JSON format. Problems (unknown component types, fields of
    // the wrong type, bad nested prefabs) are logged with the file and field; the rest loads.
    static std::unique_ptr<Prefab> FromJson(const nlohmann::json& json, std::string_view file,
                                            Resources& resources);

    GameObject* CreateObject(std::string_view name);

private:
    std::vector<std::unique_ptr<GameObject>> objects_;
    GameObject* root_ = nullptr;
};

}  // namespace engine
