#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Unique.h"

namespace engine {

class AudioClip;
class AudioListener;
class Runtime;

// The runtime's sound: holds the platform's audio backend and the listeners. Sound is heard
// only while at least one AudioListener is enabled on an active object; switching the last one
// off silences everything at once, sounds already playing included, and they carry on unheard.
// Without a backend (nothing installed one) clips still load and nothing is heard.
class AudioSystem {
public:
    // A voice handle as the audio sources keep it: it stays harmless after the backend changes.
    using Voice = std::uint64_t;

    explicit AudioSystem(Runtime& runtime);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    ~AudioSystem();

    static AudioSystem& Instance();
    // The current runtime's audio system if it exists; never creates one (for teardown paths).
    static AudioSystem* Find();

    // Installs the platform's backend; every voice of the previous one stops.
    void SetBackend(Unique<AudioBackend> backend);
    AudioBackend* backend() const { return backend_.get(); }
    template <class T>
    T* backendAs() const {
        return dynamic_cast<T*>(backend_.get());
    }

    bool Decode(AudioClip& clip);
    Voice Play(AudioClip& clip, float volume, bool loop);
    void Stop(Voice voice);
    bool IsPlaying(Voice voice) const;
    void SetVolume(Voice voice, float volume);
    void StopAll();

    // Listeners register themselves while they are enabled.
    void AddListener(const AudioListener* listener);
    void RemoveListener(const AudioListener* listener);
    bool muted() const { return listeners_.empty(); }

private:
    AudioBackend::Voice Local(Voice voice) const;
    void ApplyMute();

    Runtime& runtime_;
    Unique<AudioBackend> backend_;
    std::uint32_t epoch_ = 0;  // bumped with every backend, so handles of an old one go stale
    std::vector<const AudioListener*> listeners_;
};

}  // namespace engine
