#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

// SHA-256 (FIPS 180-4) where no crypto library is linked: the browser build's. The desktop
// build takes OpenSSL's, and the tests hold the two to the same digests.
class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;
    static Digest Of(std::string_view bytes);
};

}  // namespace engine
