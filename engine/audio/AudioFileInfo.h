#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// What the header of a sound file says, read without decoding the samples: enough to know
// that a file is a sound and how long it lasts. Understands RIFF WAVE and Ogg Vorbis.
struct AudioFileInfo {
    enum class Format { Wav, OggVorbis };
    Format format = Format::Wav;
    int channels = 0;
    int frequency = 0;
    std::uint64_t frames = 0;

    double seconds() const { return frequency > 0 ? double(frames) / frequency : 0.0; }

    // Nullopt when the file is missing, truncated, or not a sound of a known kind.
    static std::optional<AudioFileInfo> Read(const std::string& file);
};

}  // namespace engine
