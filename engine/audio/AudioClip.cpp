/*
 * Creates a clip, setting its file first because Decode reads it, and returns null if decoding
 * fails.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

Unique<AudioClip> AudioClip::LoadFile(const std::string& file) {
    auto clip = MakeUnique<AudioClip>();
    clip->file = file;
    if (!AudioSystem::Instance().Decode(*clip))
        return nullptr;
    return clip;
}

}  // namespace engine
