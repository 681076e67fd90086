#pragma once

namespace services {

// The haptics package's ready-made feedback kinds.
enum class HapticType {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};
inline constexpr int kHapticTypeCount = 9;

const char* HapticTypeName(HapticType type);

}  // namespace services
