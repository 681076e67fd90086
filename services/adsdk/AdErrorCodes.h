#pragma once

namespace services {

// Load error codes the local networks send on their own account. A code given in the settings
// (reward.error=-2) is sent as it is.
namespace AdErrorCodes {
inline constexpr int kNoFill = 20001;         // the network had no ad for the request
inline constexpr int kBadSlot = 40006;        // the request named no slot
inline constexpr int kSplashTimeout = 40029;  // the splash did not arrive within its time-out
inline constexpr int kRenderFailed = 107;     // a shown banner could not be drawn (worth a retry)
}  // namespace AdErrorCodes

}  // namespace services
