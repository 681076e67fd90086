#include "engine/core/Random.h"

#include <random>

namespace engine {

struct Random::Engine {
    std::mt19937_64 generator;
};

Random::Random(std::uint64_t seed) : engine_(MakeUnique<Engine>()) {
    Seed(seed);
}

Random::~Random() = default;

void Random::Seed(std::uint64_t seed) {
    engine_->generator.seed(seed);
}

// Mapped by hand rather than through the standard distributions, whose output differs between
// library implementations; a seed must give the same game everywhere.
int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min)
        return min;
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t draw;
    do {
        draw = engine_->generator();
    } while (draw >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

float Random::Value() {
    // 24 random bits over [0, 2^24], both ends reachable.
    const std::uint64_t bits = engine_->generator() >> 40;
    return static_cast<float>(static_cast<double>(bits) / static_cast<double>((1u << 24) - 1));
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

}  // namespace engine
