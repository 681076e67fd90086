#pragma once

#include <cstdint>

namespace assetgen {

// Deterministic hash noise: the same inputs give the same value on every run and machine.
inline std::uint32_t Hash(std::uint32_t x, std::uint32_t y = 0, std::uint32_t seed = 0) {
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}
// Uniform in [0, 1).
inline float Hash01(std::uint32_t x, std::uint32_t y = 0, std::uint32_t seed = 0) {
    return (Hash(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

}  // namespace assetgen
