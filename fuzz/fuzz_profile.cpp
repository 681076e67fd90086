// The profile loader: any file either loads with every count in range and every board entry
// usable, or is refused with a reason; what loads writes back to a text that loads to the same
// profile without a single repair.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "game/player/PlayerDataJson.h"
#include "game/tables/BLTools.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::vector<std::string> repairs;
    const std::optional<PlayerData> loaded = PlayerDataJson::Read(text, error, repairs);
    if (!loaded) {
        if (error.empty())
            std::abort();
        return 0;
    }
    const PlayerData& d = *loaded;
    for (int count :
         {d.maxScore, d.playerLevel, d.currentScore, d.currentFuseNum, d.coinNum, d.maxSphereNum})
        if (count < 0)
            std::abort();
    for (const auto& [id, count] : d.propDic)
        if (count < 0)
            std::abort();
    for (const SceneSphereData& s : d.gameScene) {
        if (!PlayerDataJson::IsSphereNumber(s.name) || !BLTools::TryToVec3(s.pos, ','))
            std::abort();
    }

    const std::string written = PlayerDataJson::Write(d);
    std::vector<std::string> again;
    const std::optional<PlayerData> reread = PlayerDataJson::Read(written, error, again);
    if (!reread || !again.empty() || !(*reread == d))
        std::abort();
    if (PlayerDataJson::Write(*reread) != written)
        std::abort();
    return 0;
}
