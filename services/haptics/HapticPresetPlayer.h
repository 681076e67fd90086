#pragma once

#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "services/haptics/HapticPattern.h"

namespace services {

// The haptics package's preset player: a numbered list of authored patterns, carried by the
// package's resource (kResourcePath) so that the game instantiates it and keeps the player.
class HapticPresetPlayer : public engine::ComponentOf<HapticPresetPlayer> {
public:
    static constexpr const char* kResourcePath = "Haptics/HapticPresets";

    std::vector<HapticPattern> presets;

    // Plays the preset at this position of the list; a position outside it is logged and ignored.
    void PlayPreset(int index);
    int presetCount() const { return static_cast<int>(presets.size()); }

    static void Describe(engine::FieldList<HapticPresetPlayer>& f);
};

}  // namespace services
