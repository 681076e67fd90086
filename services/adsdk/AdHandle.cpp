/*
 * Builds the common part of an ad and gives it its number.
 */
#include "services/adsdk/AdHandle.h"

#include <atomic>

#include "engine/core/Shared.h"

namespace services {

namespace {
// The first id is 1; the atomic counter keeps ids distinct when ads are built on several threads.
std::uint64_t NextAdId() {
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}
}  // namespace

AdHandle::AdHandle(AdFormat format, AdSlot slot, engine::Weak<AdNetwork> network)
    : id_(NextAdId()), format_(format), slot_(std::move(slot)), network_(std::move(network)) {}

}  // namespace services
