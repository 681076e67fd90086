#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileInfo.h"
#include "engine/core/Log.h"

namespace platform {

struct SdlAudio::Session {
    bool open = false;
    int frequency = 0;
    int channels = 0;
    int bytesPerFrame = 0;
    ~Session() {
        if (!open)
            return;
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

namespace {

class ChunkData : public engine::AudioClip::Data {
public:
    ChunkData(Mix_Chunk* c, std::shared_ptr<SdlAudio::Session> s)
        : chunk(c), session(std::move(s)) {}
    ~ChunkData() override { Mix_FreeChunk(chunk); }
    Mix_Chunk* chunk;
    std::shared_ptr<SdlAudio::Session> session;
};

// A voice is the channel (low 16 bits, plus one) and that channel's play count.
constexpr int kChannelBits = 16;

int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudio::SdlAudio(engine::Log& log, int frequency)
    : log_(log), session_(std::make_shared<Session>()) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.Write(engine::LogLevel::Warning,
                   std::string("no audio device, the game is silent: ") + SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(frequency, AUDIO_S16SYS, 2, 1024) != 0) {
        log_.Write(
            engine::LogLevel::Warning,
            std::string("audio device could not be opened, the game is silent: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    session_->open = true;
    Uint16 format = 0;
    Mix_QuerySpec(&session_->frequency, &format, &session_->channels);
    session_->bytesPerFrame = SDL_AUDIO_BITSIZE(format) / 8 * session_->channels;
    Mix_AllocateChannels(kInitialChannels);
    generation_.assign(kInitialChannels, 0);
}

SdlAudio::~SdlAudio() {
    StopAll();
}

bool SdlAudio::open() const {
    return session_->open;
}

bool SdlAudio::Decode(const std::filesystem::path& file, engine::AudioClip& clip) {
    if (!session_->open) {
        // Silent, but the clip must still exist and know its length for the game's timing.
        auto info = engine::AudioFileInfo::Read(file);
        if (!info)
            return false;
        clip.length = static_cast<float>(info->seconds());
        clip.channels = info->channels;
        clip.frequency = info->frequency;
        return true;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk)
        return false;
    // The chunk is already in the device's format; its length follows from its size.
    const double frames = double(chunk->alen) / std::max(1, session_->bytesPerFrame);
    clip.length = static_cast<float>(frames / std::max(1, session_->frequency));
    if (auto info = engine::AudioFileInfo::Read(file)) {
        clip.channels = info->channels;
        clip.frequency = info->frequency;
    } else {
        clip.channels = session_->channels;
        clip.frequency = session_->frequency;
    }
    clip.data = std::make_unique<ChunkData>(chunk, session_);
    return true;
}

SdlAudio::Voice SdlAudio::Play(const engine::AudioClip& clip, float volume, bool loop) {
    auto* data = dynamic_cast<const ChunkData*>(clip.data.get());
    if (!session_->open || !data)
        return 0;
    int channel = Mix_PlayChannel(-1, data->chunk, loop ? -1 : 0);
    if (channel < 0 && channelCount() < kMaxChannels) {
        // Every channel is busy: add more rather than cut a sound off.
        const int grown = std::min(kMaxChannels, channelCount() * 2);
        Mix_AllocateChannels(grown);
        generation_.resize(static_cast<std::size_t>(grown), 0);
        channel = Mix_PlayChannel(-1, data->chunk, loop ? -1 : 0);
    }
    if (channel < 0 || channel >= channelCount()) {
        if (!fullLogged_) {
            fullLogged_ = true;
            log_.Write(engine::LogLevel::Warning,
                       "too many sounds at once, " + clip.path + " not played");
        }
        return 0;
    }
    Mix_Volume(channel, MixVolume(volume));
    const std::uint32_t gen = ++generation_[static_cast<std::size_t>(channel)];
    return (Voice(gen) << kChannelBits) | Voice(channel + 1);
}

int SdlAudio::ChannelOf(Voice voice) const {
    const int channel = static_cast<int>(voice & ((Voice(1) << kChannelBits) - 1)) - 1;
    if (channel < 0 || channel >= channelCount())
        return -1;
    if (generation_[static_cast<std::size_t>(channel)] != (voice >> kChannelBits))
        return -1;
    return channel;
}

void SdlAudio::Stop(Voice voice) {
    if (int ch = ChannelOf(voice); ch >= 0)
        Mix_HaltChannel(ch);
}

void SdlAudio::StopAll() {
    if (session_->open)
        Mix_HaltChannel(-1);
}

bool SdlAudio::IsPlaying(Voice voice) const {
    const int ch = ChannelOf(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlAudio::SetVolume(Voice voice, float volume) {
    if (int ch = ChannelOf(voice); ch >= 0)
        Mix_Volume(ch, MixVolume(volume));
}

void SdlAudio::SetMuted(bool muted) {
    muted_ = muted;
    if (session_->open)
        Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
}

void SdlAudio::SetPaused(bool paused) {
    if (!session_->open)
        return;
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

}  // namespace platform
