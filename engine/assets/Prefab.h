#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/FieldList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Unique.h"

namespace engine {

class Resources;

// A loaded prefab: a tree of objects outside any scene. Its components never run; Instantiate
// copies the tree into the scene.
class Prefab : public Asset {
public:
    GameObject* root() const { return root_; }
    std::size_t objectCount() const { return objects_.size(); }
    // Levels of objects from the root down, nested prefabs included.
    int height() const { return height_; }

    // What one prefab may build, the prefabs it nests included; a prefab beyond either is
    // refused whole with a log line. Authored prefabs are a few levels deep and a few hundred
    // objects at most; these keep a runaway file from exhausting the stack or the memory.
    static constexpr int kMaxDepth = 64;
    static constexpr std::size_t kMaxObjects = 20000;

    // Builds the tree from the prefab JSON format. Problems (unknown component types, fields of
    // the wrong type, bad nested prefabs) are logged with the file and field; the rest loads.
    static Unique<Prefab> FromJson(const FieldValue& json, std::string_view file,
                                   Resources& resources);

    GameObject* CreateObject(std::string_view name);

private:
    std::vector<Unique<GameObject>> objects_;
    GameObject* root_ = nullptr;
    int height_ = 0;
};

}  // namespace engine
