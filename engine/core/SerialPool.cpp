/*
 * Hands out program-wide serials from one atomic counter, starting at 1.
 */
#include "engine/core/SerialPool.h"

#include <atomic>

namespace engine::detail {

std::uint64_t NextPoolSerial() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

}  // namespace engine::detail
