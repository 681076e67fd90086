/*
 * Checks the engine's SHA-256 against fixed digests and against Device::Sha256Hex over many input
 * lengths. Hex() turns the raw digest into lowercase text so the two can be compared.
 */
#include "engine/device/Sha256.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/device/Device.h"

namespace {

std::string Hex(const engine::Sha256::Digest& digest) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : digest) {
        // High half first, so 0xba becomes "ba" and 0x0a keeps its leading zero as "0a".
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 0xf]);
    }
    return out;
}

TEST(Sha256, KnownAnswers) {
    EXPECT_EQ(Hex(engine::Sha256::Of("")),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Hex(engine::Sha256::Of("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Hex(engine::Sha256::Of("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

// Every length across the padding's edges (55, 56, 63, 64 bytes and their multiples), random
// bytes, zero bytes and high bytes included: the same digest as the desktop's crypto library.
TEST(Sha256, MatchesTheCryptoLibraryAtEveryLengthUpToFourBlocks) {
    // The fixed seed gives the same bytes on every run, so a failing length can be reproduced.
    std::mt19937 rng(7);
    for (std::size_t length = 0; length <= 260; ++length) {
        std::string bytes(length, '\0');
        for (char& c : bytes)
            c = static_cast<char>(rng());
        ASSERT_EQ(Hex(engine::Sha256::Of(bytes)), engine::Device::Sha256Hex(bytes))
            << length << " bytes";
    }
    // 1 << 20 bytes is 1,048,576, or exactly 16,384 blocks of 64 bytes.
    const std::string large(1 << 20, '\xff');
    EXPECT_EQ(Hex(engine::Sha256::Of(large)), engine::Device::Sha256Hex(large));
}

}  // namespace
