// Material files (Materials/*.json) as the asset loader reads them: whatever they hold, the
// material loads with each bad key skipped, a colour of numbers and a render mode among the known
// ones. Texture paths are looked up in an empty asset folder.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/render/Material.h"
#include "engine/run/Runtime.h"
#include "fuzz/ScratchFolder.h"

namespace {

struct Setup {
    ScratchFolder folder{"orbfuse-fuzz-material"};
    engine::Runtime runtime;
    Setup() { runtime.Get<engine::Resources>().SetRoot(folder.path()); }
};

bool KnownMode(engine::RenderMode mode) {
    for (const auto& [known, name] : engine::EnumNames<engine::RenderMode>::kNames)
        if (known == mode)
            return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    engine::Material material;
    material.ApplyJson(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    if (!KnownMode(material.renderMode))
        std::abort();
    for (float c : {material.color.r, material.color.g, material.color.b, material.color.a})
        if (std::isnan(c))
            std::abort();
    return 0;
}
