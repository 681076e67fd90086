#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

// The names of the scene layers (GameObject::layer is 0 ... 31): 0 "Default",
// 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"; the others have no name.
class LayerMask {
public:
    static constexpr int kLayerCount = 32;

    // The layer with that name (exact spelling), or -1.
    static int NameToLayer(std::string_view name);
    // The layer's name; empty for an unnamed layer or one out of range.
    static std::string_view LayerToName(int layer);
    // A bit per named layer; unknown names add nothing.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
