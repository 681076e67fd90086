/*
 * Passes calls from audio sources to one replaceable backend and gives out voice handles that
 * expire with it. Play puts epoch_ above the backend's own voice number; Local takes it off again
 * and returns 0 for a handle from an earlier backend, so old handles are ignored. Clips carry an
 * epoch too, and Play decodes them again when it differs. With no backend nothing plays, but
 * Decode still fills a clip from its file header.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileInfo.h"
#include "engine/core/Log.h"
#include "engine/run/Runtime.h"

namespace engine {

namespace {
// The low 40 bits hold the backend's number and the upper 24 the epoch: voice 5 in epoch 2 is 2 *
// 2^40 + 5.
constexpr int kEpochShift = 40;
constexpr AudioBackend::Voice kLocalMask = (AudioBackend::Voice(1) << kEpochShift) - 1;
}  // namespace

AudioSystem::AudioSystem(Runtime& runtime) : runtime_(runtime) {
    // Looked up again on every call: the runtime may outlive this system during teardown.
    runtime_.onPause.push_back([rt = &runtime_](bool paused) {
        if (AudioSystem* self = rt->Find<AudioSystem>(); self && self->backend_)
            self->backend_->SetPaused(paused);
    });
}

AudioSystem::~AudioSystem() {
    if (backend_)
        backend_->StopAll();
}

AudioSystem& AudioSystem::Instance() {
    return Runtime::Current().Get<AudioSystem>();
}

AudioSystem* AudioSystem::Find() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->Find<AudioSystem>() : nullptr;
}

void AudioSystem::SetBackend(Unique<AudioBackend> backend) {
    if (backend_)
        backend_->StopAll();
    backend_ = std::move(backend);
    // Advances even when the backend is removed, so every handle given out before becomes stale. A
    // new backend has missed earlier pause and mute changes and is told the current state below.
    ++epoch_;
    if (backend_) {
        backend_->SetPaused(runtime_.paused());
        ApplyMute();
    }
}

bool AudioSystem::Decode(AudioClip& clip) {
    // Set before the outcome is known, so Play makes at most one decoding attempt per clip and
    // backend.
    clip.decodedEpoch = epoch_;
    clip.data.reset();
    if (backend_)
        return backend_->Decode(clip.file, clip);
    // No sound output: the clip still loads, with what its header says.
    auto info = AudioFileInfo::Read(clip.file);
    if (!info)
        return false;
    clip.length = static_cast<float>(info->seconds());
    clip.channels = info->channels;
    clip.frequency = info->frequency;
    return true;
}

AudioSystem::Voice AudioSystem::Play(AudioClip& clip, float volume, bool loop) {
    if (!backend_)
        return 0;
    if (clip.decodedEpoch != epoch_ && !Decode(clip)) {
        if (!clip.playFailureLogged) {
            clip.playFailureLogged = true;
            runtime_.log().Write(LogLevel::Warning,
                                 "sound could not be decoded, not played: " + clip.path);
        }
        return 0;
    }
    const AudioBackend::Voice local = backend_->Play(clip, std::clamp(volume, 0.0f, 1.0f), loop);
    // A larger number would spill into the epoch bits.
    if (local == 0 || local > kLocalMask)
        return 0;
    return (Voice(epoch_) << kEpochShift) | local;
}

AudioBackend::Voice AudioSystem::Local(Voice voice) const {
    if (!backend_ || voice == 0 || (voice >> kEpochShift) != epoch_)
        return 0;
    return voice & kLocalMask;
}

void AudioSystem::Stop(Voice voice) {
    if (auto local = Local(voice))
        backend_->Stop(local);
}

bool AudioSystem::IsPlaying(Voice voice) const {
    const auto local = Local(voice);
    return local && backend_->IsPlaying(local);
}

void AudioSystem::SetVolume(Voice voice, float volume) {
    if (auto local = Local(voice))
        backend_->SetVolume(local, std::clamp(volume, 0.0f, 1.0f));
}

void AudioSystem::StopAll() {
    if (backend_)
        backend_->StopAll();
}

void AudioSystem::AddListener(const AudioListener* listener) {
    // A listener added twice is kept once.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
    ApplyMute();
}

void AudioSystem::RemoveListener(const AudioListener* listener) {
    std::erase(listeners_, listener);
    ApplyMute();
}

void AudioSystem::ApplyMute() {
    if (backend_)
        backend_->SetMuted(muted());
}

}  // namespace engine
