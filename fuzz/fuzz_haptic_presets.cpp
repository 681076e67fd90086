// The haptics package's preset list, as its resource carries it (the "presets" field of the
// HapticPresetPlayer component): whatever the field holds, the list is taken whole with every
// pulse a set of finite numbers, or refused, and every preset plays.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/run/Runtime.h"
#include "fuzz/ScratchFolder.h"
#include "services/haptics/HapticPresetPlayer.h"

namespace {

struct Setup {
    ScratchFolder folder{"orbfuse-fuzz-haptics"};
    engine::Runtime runtime;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    const std::string_view presets(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(setup.folder.path() / "H.json", std::ios::binary | std::ios::trunc);
        out << R"({"name": "H", "components": [{"type": "HapticPresetPlayer", "presets": )"
            << presets << "}]}";
    }
    auto& resources = setup.runtime.Get<engine::Resources>();
    resources.SetRoot(setup.folder.path());  // forgets what the last input loaded
    const engine::Prefab* prefab = resources.LoadPrefab("H");
    if (!prefab || !prefab->root())
        return 0;
    auto* player = prefab->root()->GetComponent<services::HapticPresetPlayer>();
    if (!player)
        std::abort();
    for (const services::HapticPattern& pattern : player->presets)
        for (const services::HapticPulse& p : pattern.pulses)
            if (!std::isfinite(p.time) || !std::isfinite(p.duration) ||
                !std::isfinite(p.intensity) || !std::isfinite(p.sharpness))
                std::abort();
    for (int i = -1; i <= player->presetCount(); ++i)
        player->PlayPreset(i);
    return 0;
}
