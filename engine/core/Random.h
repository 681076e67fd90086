#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The runtime's one uniform generator; seeding it makes every draw of a run repeatable.
class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed) { Seed(seed); }
    void Seed(std::uint64_t seed) { engine_.seed(seed); }

    // Uniform integer in [min, maxExclusive); returns min when the range is empty.
    int Range(int min, int maxExclusive);
    // Uniform float in [min, max].
    float Range(float min, float max);
    // Uniform float in [0, 1].
    float Value();

private:
    std::mt19937_64 engine_;
};

}  // namespace engine
