#pragma once

#include <cstdint>
#include <string>

namespace engine {

class AudioClip;

// What a platform's sound output offers the engine. One backend serves a runtime at a time
// (see AudioSystem). A voice is one playing instance of a clip; many voices of the same clip
// may play at once.
class AudioBackend {
public:
    using Voice = std::uint64_t;  // 0 never names a voice

    virtual ~AudioBackend() = default;

    // Makes a sound file playable: fills the clip's length, channels and frequency and attaches
    // whatever the backend needs to play it (clip.data). False when the file cannot be decoded.
    virtual bool Decode(const std::string& file, AudioClip& clip) = 0;

    // Starts the clip from its beginning on a voice of its own, so it never cuts off another
    // sound. Returns 0 when it cannot play.
    virtual Voice Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void StopAll() = 0;
    virtual bool IsPlaying(Voice voice) const = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;

    // Silences every voice, those already playing included; muted voices keep running, so they
    // are heard again from where they are once the mute lifts.
    virtual void SetMuted(bool muted) = 0;
    // Holds every voice where it is while the application is paused.
    virtual void SetPaused(bool paused) = 0;
};

}  // namespace engine
