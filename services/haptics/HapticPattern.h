#pragma once

#include <string>
#include <vector>

namespace services {

// One burst of a haptic pattern.
struct HapticPulse {
    float time = 0;          // seconds from the start of the pattern
    float duration = 0.03f;  // seconds
    float intensity = 1;     // 0 to 1
    float sharpness = 0.5f;  // 0 (a soft rumble) to 1 (a crisp tap)
};

// A named sequence of bursts, as a preset list authors it.
struct HapticPattern {
    std::string name;
    std::vector<HapticPulse> pulses;

    float Length() const;
};

}  // namespace services
