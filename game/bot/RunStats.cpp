#include "game/bot/RunStats.h"

#include <algorithm>

#include "game/play/PlayManager.h"
#include "game/play/PropManager.h"
#include "game/play/SphereBase.h"
#include "game/player/PlayerManager.h"

RunStats::RunStats(engine::Runtime& runtime) : runtime_(runtime) {
    PlayManager& play = PlayManager::Instance();
    PlayerManager& profile = PlayerManager::Instance();
    lastScore_ = profile.GetCurrentScore();
    subscriptions_.push_back(play.OnGameStart.Connect([this] {
        restoredSpheres_ = static_cast<int>(PlayManager::Instance().gameSphereList.size());
    }));
    subscriptions_.push_back(play.OnPlayerDie.Connect([this] { ++deaths_; }));
    subscriptions_.push_back(play.OnRestGame.Connect([this] { ++restarts_; }));
    subscriptions_.push_back(
        profile.CurrentScoreChangeEvent.Connect([this](int score) { ScoreChanged(score); }));
    PropManager::Instance().OnUsePropEvent.push_back(
        [props = props_](PropManager::PropType) { ++*props; });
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
}

void RunStats::ScoreChanged(int score) {
    // A fusion adds its new number; a restart or a reload only ever sets the score lower.
    if (score > lastScore_) {
        ++fusions_;
        maxSphere_ = std::max(maxSphere_, score - lastScore_);
    }
    lastScore_ = score;
}
