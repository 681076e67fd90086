/*
 * Finds when a pattern ends: the latest pulse end, whatever order the pulses are in, or 0 with
 * none.
 */
#include "services/haptics/HapticPattern.h"

#include <algorithm>

namespace services {

float HapticPattern::Length() const {
    float end = 0;
    for (const HapticPulse& p : pulses)
        end = std::max(end, p.time + p.duration);
    return end;
}

}  // namespace services
