#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {
class Runtime;
}

namespace platform {

// Sound output for headless runs: nothing is heard, every play is recorded so tests and bots
// can tell what would have sounded. Voices last as long as their clip (by the runtime's
// unscaled clock), or until stopped when they loop.
class NullAudio : public engine::AudioBackend {
public:
    struct Played {
        std::string clip;  // the clip's resource path, e.g. "Music/Fuse"
        float volume = 1;
        bool loop = false;
        double time = 0;         // unscaled seconds since start when it began
        std::int64_t frame = 0;  // the frame it began in
        bool audible = true;     // false when it started while everything was silenced
        Voice voice = 0;         // for IsPlaying, IsAudible and VolumeOf
    };

    explicit NullAudio(engine::Runtime& runtime);

    bool Decode(const std::string& file, engine::AudioClip& clip) override;
    Voice Play(const engine::AudioClip& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    void StopAll() override;
    bool IsPlaying(Voice voice) const override;
    void SetVolume(Voice voice, float volume) override;
    void SetMuted(bool muted) override { muted_ = muted; }
    void SetPaused(bool paused) override { paused_ = paused; }

    // Plays so far, oldest first. A long run keeps the most recent few thousand.
    const std::vector<Played>& played() const { return played_; }
    void ClearPlayed() { played_.clear(); }
    // How many plays of a clip were recorded.
    int CountPlayed(const std::string& clipPath) const;

    bool muted() const { return muted_; }
    bool paused() const { return paused_; }
    // Voices still playing, and those of them that are heard (playing while not muted).
    int playingCount() const;
    int audibleCount() const { return muted_ ? 0 : playingCount(); }
    bool IsAudible(Voice voice) const { return !muted_ && IsPlaying(voice); }
    // The current volume of a playing voice, or 0.
    float VolumeOf(Voice voice) const;

    static constexpr std::size_t kMaxRecords = 4096;
    // Voices sounding at once that come without allocating: more than a storm of fusions plays.
    static constexpr std::size_t kMaxVoices = 64;

private:
    struct VoiceState {
        Voice id;
        double start;
        double length;
        float volume;
        bool loop;
        bool stopped;
    };
    double Now() const;
    bool Running(const VoiceState& v) const;
    const VoiceState* FindVoice(Voice voice) const;

    engine::Runtime& runtime_;
    std::vector<Played> played_;
    std::vector<VoiceState> voices_;
    Voice lastVoice_ = 0;
    bool muted_ = false;
    bool paused_ = false;
};

}  // namespace platform
