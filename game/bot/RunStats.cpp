#include "game/bot/RunStats.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "game/play/PlayManager.h"
#include "game/play/PropManager.h"
#include "game/play/SphereBase.h"
#include "game/player/PlayerManager.h"

namespace {

// Samples kept; a longer run keeps every other one, so the halfway sample stays halfway.
constexpr std::size_t kMaxMemorySamples = 512;

// The number after a field's name in a /proc/self file (kB for the memory fields), read without
// allocating, as the sampling runs during play.
int FieldOf(const char* file, const char* field) {
    char buffer[4096];
    const int fd = ::open(file, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (n <= 0)
        return 0;
    buffer[n] = '\0';
    const char* at = std::strstr(buffer, field);
    return at ? std::atoi(at + std::strlen(field)) : 0;
}

}  // namespace

int RunStats::ResidentKB() {
    return FieldOf("/proc/self/status", "VmRSS:");
}

int RunStats::PeakResidentKB() {
    return FieldOf("/proc/self/status", "VmHWM:");
}

int RunStats::HalfwayResidentKB() const {
    return residentKB_.empty() ? ResidentKB() : residentKB_[residentKB_.size() / 2];
}

RunStats::RunStats(engine::Runtime& runtime) : runtime_(runtime) {
    residentKB_.reserve(kMaxMemorySamples);
    PlayManager& play = PlayManager::Instance();
    PlayerManager& profile = PlayerManager::Instance();
    lastScore_ = profile.GetCurrentScore();
    subscriptions_.push_back(play.OnGameStart.Connect([this] {
        restoredSpheres_ = static_cast<int>(PlayManager::Instance().gameSphereList.size());
    }));
    subscriptions_.push_back(play.OnPlayerDie.Connect([this] { ++deaths_; }));
    subscriptions_.push_back(play.OnRestGame.Connect([this] { ++restarts_; }));
    subscriptions_.push_back(play.OnReviveGame.Connect([this] { ++revives_; }));
    subscriptions_.push_back(
        profile.CurrentScoreChangeEvent.Connect([this](int score) { ScoreChanged(score); }));
    subscriptions_.push_back(PropManager::Instance().OnUsePropEvent.Connect(
        [this](PropManager::PropType) { ++props_; }));
    // After every component's Update: a drop made this frame is visible, a spawn it caused is not.
    hook_ = runtime_.AddHook(
        engine::FramePhase::Update, [this] { AfterFrame(); }, 100);
}

RunStats::~RunStats() {
    runtime_.RemoveHook(hook_);
}

int RunStats::boardSpheres() const {
    return static_cast<int>(PlayManager::Instance().gameSphereList.size());
}

void RunStats::AfterFrame() {
    const PlayManager& play = PlayManager::Instance();
    // The waiting sphere also goes when a restart or the needle puts it away, but those clear
    // the live flag first; only a drop takes it while play is live.
    const bool waiting = play.sphereTmp != nullptr;
    if (waitingSeen_ && !waiting && play.isGame)
        ++drops_;
    waitingSeen_ = waiting;
    for (const SphereBase* s : play.gameSphereList)
        maxSphere_ = std::max(maxSphere_, s->sphereName);
    if (++frames_ % (kMemoryFrames * memoryStride_) == 0)
        SampleMemory();
}

void RunStats::SampleMemory() {
    if (residentKB_.size() == kMaxMemorySamples) {
        // Every other sample goes, the ones between multiples of the doubled spacing.
        for (std::size_t i = 0; i < kMaxMemorySamples / 2; ++i)
            residentKB_[i] = residentKB_[i * 2 + 1];
        residentKB_.resize(kMaxMemorySamples / 2);
        memoryStride_ *= 2;
        if (frames_ % (kMemoryFrames * memoryStride_) != 0)
            return;
    }
    residentKB_.push_back(ResidentKB());
}

void RunStats::ScoreChanged(int score) {
    // A fusion adds its new number; a restart or a reload only ever sets the score lower.
    if (score > lastScore_) {
        ++fusions_;
        maxSphere_ = std::max(maxSphere_, score - lastScore_);
    }
    lastScore_ = score;
}
