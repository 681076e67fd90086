// The vector text of the save file: reading never fails unsafely, the throwing and the checking
// reader agree, and every finite vector read back writes and reads again bit for bit.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "game/tables/BLTools.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<engine::Vector3> checked = BLTools::TryToVec3(text, ',');
    bool threw = false;
    engine::Vector3 thrown{};
    try {
        thrown = BLTools::ToVec3(text, ',');
    } catch (const std::invalid_argument&) {
        threw = true;
    } catch (const std::out_of_range&) {
        threw = true;
    }
    if (threw == checked.has_value())
        std::abort();
    if (!checked)
        return 0;
    if (std::memcmp(&thrown, &*checked, sizeof thrown) != 0)
        std::abort();
    if (!std::isfinite(thrown.x) || !std::isfinite(thrown.y) || !std::isfinite(thrown.z))
        return 0;
    const engine::Vector3 again = BLTools::ToVec3(BLTools::ToStr(thrown, ","), ',');
    if (std::memcmp(&again, &thrown, sizeof again) != 0)
        std::abort();

    // The integer forms must not fail unsafely either.
    try {
        (void)BLTools::ToVec3Int(thrown);
    } catch (const std::out_of_range&) {
    }
    (void)BLTools::ToIntStr(thrown, ",");
    return 0;
}
