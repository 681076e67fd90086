#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileInfo.h"
#include "engine/core/Log.h"
#include "engine/core/Shared.h"
#include "engine/core/Unique.h"

namespace platform {

struct SdlAudio::Session {
    bool open = false;
    int frequency = 0;
    int channels = 0;
    int bytesPerFrame = 0;
    // Runs when the last holder lets go, which may be a clip rather than the backend. A session
    // that never opened has nothing to undo, as Open cleans up after its own failures.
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
    ChunkData(Mix_Chunk* c, engine::Shared<SdlAudio::Session> s)
        : chunk(c), session(std::move(s)) {}
    ~ChunkData() override { Mix_FreeChunk(chunk); }
    Mix_Chunk* chunk;
    engine::Shared<SdlAudio::Session> session;
};

// A voice is the channel (low 16 bits, plus one) and that channel's play count.
constexpr int kChannelBits = 16;

// Clamps before scaling to SDL_mixer's 0 to 128 range: 0.5 gives 64, and 1.7 gives 128.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// While the sound device is looked for, the sound libraries write straight to standard error
// (ALSA names every card and device it cannot find); on a machine without a sound card that is
// a screenful for a game that simply plays silently. Their words are kept for the log instead.
// Nothing else of this program writes meanwhile: the device is opened once, at start-up.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
#ifdef __EMSCRIPTEN__
        held_ = -1;  // WebAudio prints nothing to keep
#else
        held_ = ::memfd_create("orbfuse-sound-messages", MFD_CLOEXEC);
#endif
        saved_ = held_ >= 0 ? ::dup(STDERR_FILENO) : -1;
        if (saved_ < 0 || ::dup2(held_, STDERR_FILENO) < 0)
            Close();
    }
    ~QuietStderr() { Restore(); }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

    // Puts standard error back and hands over what was written to it meanwhile.
    std::string Restore() {
        std::string text;
        if (saved_ < 0)
            return text;
        // Pushes out what is still buffered while the descriptor points at the memory file; later
        // it would land on the real standard error.
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        char buffer[4096];
        ssize_t n = 0;
        // Reads from explicit offsets, because the writing left the shared file position at the
        // end. With full reads the loop stops at 16384 bytes, after four buffers.
        for (off_t at = 0;
             (n = ::pread(held_, buffer, sizeof buffer, at)) > 0 && text.size() < kKept; at += n)
            text.append(buffer, static_cast<std::size_t>(n));
        Close();
        return text;
    }

private:
    static constexpr std::size_t kKept = 16384;
    void Close() {
        if (saved_ >= 0)
            ::close(saved_);
        if (held_ >= 0)
            ::close(held_);
        saved_ = held_ = -1;
    }
    int held_ = -1;
    int saved_ = -1;
};

void LogEachLine(engine::Log& log, std::string_view text) {
    while (!text.empty()) {
        // A last line without a newline ends at the end of the text. For "a\n\nb" the loop logs
        // "a", skips the empty line and logs "b".
        const std::size_t end = std::min(text.find('\n'), text.size());
        if (end > 0)
            log.Write(engine::LogLevel::Info, "sound library: " + std::string(text.substr(0, end)));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

}  // namespace

SdlAudio::SdlAudio(engine::Log& log, int frequency)
    : log_(log), session_(engine::MakeShared<Session>()) {
    QuietStderr quiet;
    const bool open = Open(frequency);
    LogEachLine(log_, quiet.Restore());
    if (!open)
        log_.Write(engine::LogLevel::Warning, "the game is silent: " + problem_);
}

bool SdlAudio::Open(int frequency) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem_ = std::string("no sound output (") + SDL_GetError() + ")";
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(frequency, AUDIO_S16SYS, 2, 1024) != 0) {
        problem_ = std::string("no sound device could be opened (") + Mix_GetError() + ")";
        Mix_Quit();
        // The audio subsystem stays up, idle, until the program ends: closing it waits for the
        // device watcher of SDL's ALSA driver to wake from its 100 ms sleep, a tenth of a second
        // added to every start on a machine without a sound card.
        return false;
    }
    session_->open = true;
    Uint16 format = 0;
    Mix_QuerySpec(&session_->frequency, &format, &session_->channels);
    session_->bytesPerFrame = SDL_AUDIO_BITSIZE(format) / 8 * session_->channels;
    Mix_AllocateChannels(kInitialChannels);
    generation_.assign(kInitialChannels, 0);
    return true;
}

SdlAudio::~SdlAudio() {
    // Clips may keep the session open after this object is gone, so sounds have to be halted here.
    StopAll();
}

bool SdlAudio::open() const {
    return session_->open;
}

bool SdlAudio::Decode(const std::string& file, engine::AudioClip& clip) {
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
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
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
    clip.data = engine::MakeUnique<ChunkData>(chunk, session_);
    return true;
}

SdlAudio::Voice SdlAudio::Play(const engine::AudioClip& clip, float volume, bool loop) {
    // Null for a clip decoded without a device, or one whose data is of another type.
    auto* data = dynamic_cast<const ChunkData*>(clip.data.get());
    if (!session_->open || !data)
        return 0;
    int channel = Mix_PlayChannel(-1, data->chunk, loop ? -1 : 0);
    if (channel < 0 && channelCount() < kMaxChannels) {
        // Every channel is busy: add more rather than cut a sound off.
        const int grown = std::min(kMaxChannels, channelCount() * 2);
        Mix_AllocateChannels(grown);
        // Growing keeps the counts of the existing channels, so voices already handed out stay
        // valid.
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
    // A channel keeps the volume of the sound before it, so it is set at each play.
    Mix_Volume(channel, MixVolume(volume));
    const std::uint32_t gen = ++generation_[static_cast<std::size_t>(channel)];
    // The third play on channel 5 gives 3 * 65536 + 6 = 196614. The plus one keeps a voice on
    // channel 0 from looking like the 0 that means nothing played.
    return (Voice(gen) << kChannelBits) | Voice(channel + 1);
}

// Unpacks a voice: 196614 yields channel 5 and count 3. Voice 0 and voices whose channel has since
// been reused give -1, so an old voice cannot touch a newer sound.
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
    // A sound that has ended keeps a matching count until its channel is reused, so the mixer is
    // asked too. A paused sound still counts as playing.
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlAudio::SetVolume(Voice voice, float volume) {
    if (int ch = ChannelOf(voice); ch >= 0)
        Mix_Volume(ch, MixVolume(volume));
}

void SdlAudio::SetMuted(bool muted) {
    muted_ = muted;
    // The master volume leaves the channel volumes alone, so unmuting brings each sound back at
    // its own level.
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
