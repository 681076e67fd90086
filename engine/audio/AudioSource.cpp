/*
 * Plays sounds through AudioSystem and keeps only voice handles: voice_ for the source's own clip
 * and oneShots_ for the layered ones. Play replaces voice_, PlayOneShot adds to the list, and
 * Update passes volume changes on to voice_ alone. OnDisable and OnDestroy both call Stop, which
 * clears the handles, so running it twice does no harm.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/assets/JsonField.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void AudioSource::Describe(FieldList<AudioSource>& f) {
    f("volume", &AudioSource::volume)("loop", &AudioSource::loop);
    f("playOnAwake", &AudioSource::playOnAwake);
    f.Custom("clip", [](AudioSource& s, const FieldValue& source, const FieldContext&) {
        const nlohmann::json& j = AsJson(source);
        if (j.is_null()) {
            s.clip = nullptr;
            return true;
        }
        // Returning false reports a value of the wrong type, whereas null is a valid way to name
        // no clip.
        if (!j.is_string())
            return false;
        // A clip that is missing or cannot be decoded is logged once by Resources; the source
        // then simply stays silent.
        s.clip = Resources::Instance().Load<AudioClip>(j.get<std::string>());
        return true;
    });
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("audio source on '" + (gameObject() ? gameObject()->name : std::string()) +
                     "' is disabled and cannot play");
        return;
    }
    AudioSystem& audio = AudioSystem::Instance();
    audio.Stop(voice_);
    // Cleared before the clip test, so a source without a clip keeps no old handle.
    voice_ = 0;
    if (!clip)
        return;
    voice_ = audio.Play(*clip, volume, loop);
    appliedVolume_ = volume;
}

void AudioSource::Stop() {
    // Find can return null, so stopping during teardown does not need a live audio system.
    AudioSystem* audio = AudioSystem::Find();
    if (!audio)
        return;
    audio->Stop(voice_);
    voice_ = 0;
    for (AudioSystem::Voice v : oneShots_)
        audio->Stop(v);
    oneShots_.clear();
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled())
        return;
    AudioSystem& audio = AudioSystem::Instance();
    // Finished one-shots make room, so the list stays as long as the most that overlapped.
    std::erase_if(oneShots_, [&](AudioSystem::Voice v) { return !audio.IsPlaying(v); });
    // The volume is fixed at the start: 0.5 scaled by 0.5 plays at 0.25, and later changes do not
    // reach it.
    if (auto v = audio.Play(*oneShot, volume * volumeScale, false))
        oneShots_.push_back(v);
}

bool AudioSource::isPlaying() const {
    const AudioSystem* audio = AudioSystem::Find();
    return audio && voice_ && audio->IsPlaying(voice_);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip)
        Play();
}

void AudioSource::Update() {
    if (voice_ && volume != appliedVolume_) {
        appliedVolume_ = volume;
        if (AudioSystem* audio = AudioSystem::Find())
            audio->SetVolume(voice_, volume);
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

ENGINE_REGISTER_COMPONENT(AudioSource)

}  // namespace engine
