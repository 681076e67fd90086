#pragma once

#include <cstdint>

#include "engine/core/Unique.h"

namespace engine {

// The runtime's one uniform generator; seeding it makes every draw of a run repeatable.
class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed);
    ~Random();
    Random(const Random&) = delete;
    Random& operator=(const Random&) = delete;
    void Seed(std::uint64_t seed);

    // Uniform integer in [min, maxExclusive); returns min when the range is empty.
    int Range(int min, int maxExclusive);
    // Uniform float in [min, max].
    float Range(float min, float max);
    // Uniform float in [0, 1].
    float Value();

private:
    // The generator lives with the code that draws from it: <random> is a large header that the
    // runtime's every includer would otherwise read.
    struct Engine;
    Unique<Engine> engine_;
};

}  // namespace engine
