#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Shared.h"

namespace engine {
class Log;
}

namespace platform {

// Sound through SDL_mixer. Every sound is decoded whole into a mixer chunk (the background
// music too, so one master volume governs everything) and plays on a channel of its own;
// channels are added when all are busy, so effects never cut each other off. When no audio
// device can be opened the game goes on silently: clips still load, nothing plays, and what the
// sound libraries said while looking for one goes to the log rather than to standard error.
class SdlAudio : public engine::AudioBackend {
public:
    explicit SdlAudio(engine::Log& log, int frequency = 44100);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool open() const;
    // Why no sound plays, when the device could not be opened; empty otherwise.
    const std::string& problem() const { return problem_; }

    bool Decode(const std::string& file, engine::AudioClip& clip) override;
    Voice Play(const engine::AudioClip& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    void StopAll() override;
    bool IsPlaying(Voice voice) const override;
    void SetVolume(Voice voice, float volume) override;
    void SetMuted(bool muted) override;
    void SetPaused(bool paused) override;

    int channelCount() const { return static_cast<int>(generation_.size()); }
    static constexpr int kInitialChannels = 32;
    static constexpr int kMaxChannels = 256;

    // The open mixer; chunks hold on to it so it closes only after the last one is freed.
    struct Session;

private:
    bool Open(int frequency);
    int ChannelOf(Voice voice) const;

    engine::Log& log_;
    engine::Shared<Session> session_;
    std::vector<std::uint32_t> generation_;  // per channel, bumped by every play on it
    bool muted_ = false;
    bool fullLogged_ = false;
    std::string problem_;
};

}  // namespace platform
