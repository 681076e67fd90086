#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

// Encodes float samples (interleaved, -1 … 1) as an Ogg Vorbis file in memory. The stream
// serial number is given, so the same samples always give the same bytes.
class VorbisWriter {
public:
    static std::vector<std::uint8_t> Encode(const std::vector<float>& samples, int channels,
                                            int rate, float quality, int serial);
};

}  // namespace assetgen
