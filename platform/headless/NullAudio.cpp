/*
 * Stands in for a sound device with two lists: a record of plays and the state of recent voices,
 * tied together by the voice number. Play adds to both. Nothing ticks: whether a voice still runs
 * is worked out at each query from its start, its length and the runtime's unscaled clock.
 */
#include "platform/headless/NullAudio.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileInfo.h"
#include "engine/run/Runtime.h"

namespace platform {

NullAudio::NullAudio(engine::Runtime& runtime) : runtime_(runtime) {
    // The record is trimmed in place once full, so after this it never grows: a long game's
    // sounds come without allocating.
    played_.reserve(kMaxRecords);
    voices_.reserve(kMaxVoices);
}

double NullAudio::Now() const {
    return runtime_.time().unscaledTime;
}

// A loop has no end time, so only Stop or StopAll ends it. The end itself is outside: a 0.5 s clip
// begun at 2.0 runs while the clock is below 2.5.
bool NullAudio::Running(const VoiceState& v) const {
    return !v.stopped && (v.loop || Now() < v.start + v.length);
}

const NullAudio::VoiceState* NullAudio::FindVoice(Voice voice) const {
    for (const VoiceState& v : voices_)
        if (v.id == voice)
            return &v;
    return nullptr;
}

bool NullAudio::Decode(const std::string& file, engine::AudioClip& clip) {
    // Headless runs must refuse exactly the files a real device would, so the header is read.
    auto info = engine::AudioFileInfo::Read(file);
    if (!info)
        return false;
    clip.length = static_cast<float>(info->seconds());
    clip.channels = info->channels;
    clip.frequency = info->frequency;
    return true;
}

NullAudio::Voice NullAudio::Play(const engine::AudioClip& clip, float volume, bool loop) {
    // At 4096 records the oldest 2048 go in one erase, so the rest are shifted once in 2048 plays,
    // not at every one. CountPlayed sees only what is left.
    if (played_.size() >= kMaxRecords)
        played_.erase(played_.begin(), played_.begin() + kMaxRecords / 2);
    const Voice id = ++lastVoice_;
    played_.push_back({clip.path, volume, loop, Now(), runtime_.time().frameCount, !muted_, id});
    // Ended voices are dropped only here, before the new one goes in. A dropped voice is no longer
    // found, which the queries answer just like one that has ended.
    std::erase_if(voices_, [this](const VoiceState& v) { return !Running(v); });
    voices_.push_back({id, Now(), clip.length, volume, loop, false});
    return id;
}

void NullAudio::Stop(Voice voice) {
    for (VoiceState& v : voices_)
        if (v.id == voice)
            v.stopped = true;
}

void NullAudio::StopAll() {
    for (VoiceState& v : voices_)
        v.stopped = true;
}

bool NullAudio::IsPlaying(Voice voice) const {
    const VoiceState* v = FindVoice(voice);
    return v && Running(*v);
}

void NullAudio::SetVolume(Voice voice, float volume) {
    for (VoiceState& v : voices_)
        if (v.id == voice)
            v.volume = volume;
}

float NullAudio::VolumeOf(Voice voice) const {
    const VoiceState* v = FindVoice(voice);
    return v && Running(*v) ? v->volume : 0.0f;
}

int NullAudio::CountPlayed(const std::string& clipPath) const {
    return static_cast<int>(std::count_if(played_.begin(), played_.end(),
                                          [&](const Played& p) { return p.clip == clipPath; }));
}

int NullAudio::playingCount() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [this](const VoiceState& v) { return Running(v); }));
}

}  // namespace platform
