#pragma once

#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;

// Plays a clip from an object. Play() restarts the source's own clip; PlayOneShot() layers
// extra sounds that do not interrupt it. Prefabs name the clip by resource path:
//   {"type": "AudioSource", "clip": "Music/Bgm", "volume": 0.6, "loop": true, "playOnAwake": false}
// A source that is disabled or on an inactive object is silent and cannot start.
class AudioSource : public ComponentOf<AudioSource> {
public:
    AudioClip* clip = nullptr;
    float volume = 1;  // 0 … 1; a change applies to the playing clip from the next frame
    bool loop = false;
    bool playOnAwake = true;  // starts the clip whenever the source becomes active and enabled

    void Play();
    void Stop();  // the clip and every one-shot of this source
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1);
    // The source's own clip (not its one-shots) is playing.
    bool isPlaying() const;

    static void Describe(FieldList<AudioSource>& f);

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Transient<AudioSystem::Voice> voice_ = 0;
    Transient<float> appliedVolume_ = 1;
    Transient<std::vector<AudioSystem::Voice>> oneShots_;
};

}  // namespace engine
