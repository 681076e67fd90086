#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/Unique.h"

namespace engine {

// A sound loaded through Resources ("Music/Bgm" finds Music/Bgm.ogg or Music/Bgm.wav). The
// runtime's audio backend decodes it; a file it cannot decode does not load (Resources logs it
// once and hands out no clip).
class AudioClip : public Asset {
public:
    // Backend-owned decoded sound (for example a mixer chunk), released with the clip.
    class Data {
    public:
        virtual ~Data() = default;
    };

    float length = 0;  // seconds
    int channels = 0;
    int frequency = 0;  // samples per second
    std::string file;

    Unique<Data> data;
    // Which backend of the audio system decoded it; a clip decoded by an earlier backend is
    // decoded again before it plays.
    std::uint32_t decodedEpoch = 0;
    bool playFailureLogged = false;

    static constexpr const char* kExtensions[] = {".ogg", ".wav"};
    static Unique<AudioClip> LoadFile(const std::string& file);
};

}  // namespace engine
