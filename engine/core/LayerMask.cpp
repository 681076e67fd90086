/*
 * Looks layer names up in a table whose index is the layer number, and builds bit masks from
 * names.
 */
#include "engine/core/LayerMask.h"

namespace engine {

namespace {

constexpr std::string_view kNames[LayerMask::kLayerCount] = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty views, so an empty name would otherwise match one of them.
    if (name.empty())
        return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (kNames[i] == name)
            return i;
    return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < kLayerCount ? kNames[layer] : std::string_view{};
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        // "Water" and "UI" give bits 4 and 5, a mask of 48.
        if (layer >= 0)
            mask |= 1u << layer;
    }
    return mask;
}

}  // namespace engine
