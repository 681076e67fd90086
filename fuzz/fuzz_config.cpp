// The configuration assets Config/GameConfig and Config/AdsSettings, read the way start-up reads
// them: whatever the file holds, it is refused whole (not an object, nested too deep) or read
// with every member of the wrong type or range left at its default, the same way each time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/assets/Resources.h"
#include "engine/run/Runtime.h"
#include "fuzz/ScratchFolder.h"
#include "game/tables/ConfigManager.h"
#include "game/tables/Const.h"

namespace {

struct Setup {
    ScratchFolder folder{"orbfuse-fuzz-config"};
    engine::Runtime runtime;
    Setup() { std::filesystem::create_directories(folder.path() / "Config"); }
};

bool Same(const Config::ConfigData::GameConfig& a, const Config::ConfigData::GameConfig& b) {
    return a.initCoin == b.initCoin && a.skinId == b.skinId && a.getNumDoubel == b.getNumDoubel &&
           a.skinPrice == b.skinPrice && a.propPrice == b.propPrice &&
           a.shopFirseAdsCoin == b.shopFirseAdsCoin && a.shopAdsCoin == b.shopAdsCoin &&
           a.shakeRange == b.shakeRange && a.shakeTime == b.shakeTime && a.shakeDir == b.shakeDir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    for (const char* name : {"GameConfig", "AdsSettings"}) {
        std::ofstream(setup.folder.path() / "Config" / (std::string(name) + ".json"),
                      std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto& resources = setup.runtime.Get<engine::Resources>();
    resources.SetRoot(setup.folder.path());  // forgets what the last input loaded
    using Config::ConfigData::GameConfig;
    const std::optional<GameConfig> first = Manager::ConfigManager::GetConfig<GameConfig>("GameConfig");
    resources.SetRoot(setup.folder.path());
    const std::optional<GameConfig> again = Manager::ConfigManager::GetConfig<GameConfig>("GameConfig");
    if (first.has_value() != again.has_value() || (first && !Same(*first, *again)))
        std::abort();
    const auto ads = Manager::ConfigManager::GetConfig<Const::AdsSettings>("AdsSettings");
    (void)ads;
    return 0;
}
