/*
 * Sets the clip's path before decoding, because the audio system reads the file from that field.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

std::unique_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file) {
    auto clip = std::make_unique<AudioClip>();
    clip->file = file;
    if (!AudioSystem::Instance().Decode(*clip))
        return nullptr;
    return clip;
}

}  // namespace engine
