#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "bench/AllocationCounter.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/Unique.h"
#include "engine/device/DataFolder.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Screen.h"
#include "engine/run/Runtime.h"
#include "game/bot/AutoPlayer.h"
#include "game/main/GameManager.h"
#include "game/play/EventManager.h"
#include "game/play/ObjectPool.h"
#include "game/play/PlayManager.h"
#include "game/play/SphereBase.h"
#include "game/play/SphereItem.h"
#include "game/player/PlayerManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlPlatform.h"
#include "services/adsdk/ScriptedAdNetwork.h"
#include "services/analytics/AnalyticsService.h"
#include "services/store/AndroidStandIns.h"

namespace {

using engine::Vector3;

// A folder of this run's own, so that benchmarks run at once on one machine never share or
// remove each other's data.
std::filesystem::path ScratchFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "orbfuse-bench-game-XXXXXX");
    if (!mkdtemp(name.data()))
        throw std::filesystem::filesystem_error("cannot make a scratch data folder", name,
                                                std::error_code(errno, std::generic_category()));
    return name;
}

// The real game on a throw-away data folder, started as the program starts it: headless, or
// drawn in a window of the given size running flat out. The ad network answers nothing: its loads and
// banner turns are network events, not play.
struct Game {
    std::filesystem::path data;
    engine::Runtime runtime;
    engine::Unique<platform::HeadlessPlatform> headless;
    engine::Unique<platform::SdlPlatform> window;
    std::string error;  // why the window did not open

    explicit Game(bool drawn = false, int width = 540, int height = 960) : data(ScratchFolder()) {
        engine::Resources::Instance().SetRoot(ORBFUSE_BENCH_ASSETS);
        engine::DataFolder::Instance().SetPath(data);
        services::ScriptedAdNetwork::Install(runtime);
        services::AnalyticsService::Install(runtime);
        services::AndroidStandIns::Install(runtime);
        if (drawn) {
            platform::SdlPlatform::Options options;
            options.width = width;
            options.height = height;
            options.paceFrames = false;
            options.audio = false;
            options.fixedFrameSeconds = platform::HeadlessPlatform::kFrameSeconds;
            window = platform::SdlPlatform::Create(runtime, options, error);
            if (!window)
                return;
        } else {
            headless = engine::MakeUnique<platform::HeadlessPlatform>(runtime);
        }
        engine::Instantiate(
            engine::Resources::Instance().Load<engine::GameObject>("SceneGo/MainScene"));
        GameManager::Init();
        Step();
    }
    ~Game() {
        headless.reset();
        window.reset();
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
    }
    void Step() {
        if (window)
            window->Step();
        else
            headless->Step();
    }
};

// Keeps a crowded board in live play while the built-in player plays (it drops, fuses and
// answers every panel). It tops the board up from the pools towards `crowd` spheres while the
// pile leaves room, and when the pile reaches the line under the waiting spheres it puts the
// highest sphere back into its pool, as the bomb and the needle put spheres away in play, only
// without the pause they bring. So the tray stays as full as it can be with every drop still
// going in, and the round is not lost over a full tray: what is measured is live play, not
// the revive panel, the restart and the refill that a lost round brings. Should the player lose
// a round all the same, it answers the panels and the board is filled again after the restart.
class CrowdDriver {
public:
    explicit CrowdDriver(int crowd) : crowd_(crowd) {
        PlayManager& play = PlayManager::Instance();
        subscriptions_[0] = play.OnPlayerDie.Connect([this] { lost_ = true; });
        subscriptions_[1] = play.OnRestGame.Connect([this] { refill_ = true; });
        subscriptions_[2] = play.OnReviveGame.Connect([this] { Settle(); });
        subscriptions_[3] =
            PlayerManager::Instance().CurrentScoreChangeEvent.Connect([this](int) { ++fusions_; });
    }
    int restarts() const { return restarts_; }
    // Loses the round: the revive panel comes up and the player answers it.
    void Lose() { PlayManager::Instance().GameDie(); }
    // A lost round, a restart's refill and a revive's clearing are not steady play.
    bool steady() const { return quietFrames_ == 0 && !lost_; }
    // Steady and live: the player can aim and drop (no panel has paused play).
    bool live() const { return steady() && PlayManager::Instance().isGame; }
    int fusions() const { return fusions_; }

    void BeforeFrame() {
        PlayManager& play = PlayManager::Instance();
        if (refill_) {
            refill_ = false;
            ++restarts_;
            Settle();
            Fill(play);
            return;
        }
        if (bot_->finished()) {  // the player gave up on a stuck round
            play.RestGame();
            bot_ = MakeBot();
            return;
        }
        if (quietFrames_ > 0)
            --quietFrames_;
        ++frame_;
        SphereBase* highest = HighestResting(play);
        const float top = highest ? Top(*highest) : -1e9f;
        if (top > kFullTop) {
            highest->SphereDestroy();
            ++putAway_;
        } else if (frame_ % 10 == 0 && top < kTopUpTop &&
                   play.gameSphereList.size() < static_cast<std::size_t>(crowd_)) {
            // Topped up slowly, as drops would: a sphere every ten frames at most.
            TopUp(play);
        }
    }
    int putAway() const { return putAway_; }

    // The crowd to begin with: rows of small spheres, no two equal neighbours.
    void Fill(PlayManager& play) {
        static constexpr int kNumbers[] = {2, 4, 8, 16};
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 6; ++col) {
                const float x = -1.35f + 0.54f * static_cast<float>(col) + (row % 2) * 0.27f;
                const float y = -2.15f + 0.47f * static_cast<float>(row);
                Put(play, kNumbers[(col + row * 2) % 4], {x, y, 0});
            }
        }
    }

private:
    // The spawnable number the board holds least of, dropped in over the pile, while its pool
    // still has spheres to spare (the pools hold 15 of each number; a board needing more of one
    // makes new ones, which is the pools' design, not steady play).
    void TopUp(PlayManager& play) {
        int counts[4] = {};
        for (SphereBase* s : play.gameSphereList)
            for (std::size_t i = 0; i < 4; ++i)
                counts[i] += s->sphereName == play.sphereIndex[i];
        std::size_t fewest = 0;
        for (std::size_t i = 1; i < 4; ++i)
            if (counts[i] < counts[fewest])
                fewest = i;
        if (counts[fewest] >= 12)
            return;
        // Into a gap over the pile: a sphere put where another already is would burst the pile
        // apart and up into the spawn row, and the round would be lost to the driver, not the
        // player.
        const int number = play.sphereIndex[fewest];
        for (int tries = 0; tries < kColumns; ++tries) {
            const float x = -1.3f + 0.43f * static_cast<float>(placed_++ % kColumns);
            if (Free(play, {x, kTopUpY, 0})) {
                Put(play, number, {x, kTopUpY, 0});
                return;
            }
        }
    }
    // The pile is what lies at rest: a sphere still falling or on its way to a fusion is not
    // part of it yet, nor a dropped one before it lands, even at the top of its fall (its
    // landing brings the next sphere).
    static bool Resting(const SphereBase& s) {
        const auto* item = dynamic_cast<const SphereItem*>(&s);
        return item && !item->isFuse && !item->isNewSphere &&
               glm::length(s._rigidbody->velocity()) < kRestingSpeed;
    }
    static float Top(const SphereBase& s) { return s.transform()->position().y + s.radiusy; }
    // The top of the pile is this sphere's; null while nothing rests.
    static SphereBase* HighestResting(const PlayManager& play) {
        SphereBase* highest = nullptr;
        for (SphereBase* s : play.gameSphereList)
            if (Resting(*s) && (!highest || Top(*s) > Top(*highest)))
                highest = s;
        return highest;
    }
    static bool Free(const PlayManager& play, const Vector3& at) {
        for (const SphereBase* s : play.gameSphereList) {
            const Vector3 d = s->transform()->position() - at;
            const float reach = s->radiusx + kTopUpRadius;
            if (d.x * d.x + d.y * d.y < reach * reach)
                return false;
        }
        return true;
    }
    static void Put(PlayManager& play, int number, const Vector3& at) {
        SphereBase* s = ObjectPool::Instance().GetSphere(number);
        s->transform()->SetParent(play._sphereGroup->transform(), true);
        s->RecoveryInit(at);
        play.AddGameSphere(s);
        s->Down();
    }

    // The pile's top goes no higher: a waiting sphere hangs above it over nearly all the tray
    // (only a 16's bottom, at 1.38, dips below), so its drop goes in.
    static constexpr float kFullTop = 1.45f;
    // Topped up only below this, so that the pile grows towards the full line by drops too.
    static constexpr float kTopUpTop = 1.3f;
    static constexpr float kRestingSpeed = 0.05f;
    static constexpr int kColumns = 7;
    static constexpr float kTopUpY = 1.3f;
    // Room for the biggest number it tops up with, a 16.
    static constexpr float kTopUpRadius = 0.32f;

    int crowd_;
    bool lost_ = false;
    int restarts_ = 0;
    bool refill_ = false;
    void Settle() {
        lost_ = false;
        quietFrames_ = 180;
    }
    int fusions_ = 0;
    int quietFrames_ = 0;
    // Without props: a prop spent from the stock is written to the profile at once, which is
    // saving, not steady play.
    static engine::Unique<AutoPlayer> MakeBot() {
        auto bot = engine::MakeUnique<AutoPlayer>(engine::Runtime::Current());
        bot->usesProps = false;
        bot->usesShop = false;  // the shop is a menu, not play
        return bot;
    }
    engine::Unique<AutoPlayer> bot_ = MakeBot();
    engine::Subscription subscriptions_[4];
    int frame_ = 0;
    int placed_ = 0;
    int putAway_ = 0;
};

// One whole frame (input, fixed steps, per-frame steps, routines, tweens; no drawing) with a
// crowded tray while spheres keep dropping and fusing.
void BM_CrowdedTrayFrame(benchmark::State& state) {
    Game game;
    CrowdDriver driver(static_cast<int>(state.range(0)));
    driver.Fill(PlayManager::Instance());
    // Warm-up: the pile forms, pools and lists reach their size, an award panel comes up with
    // the longest texts any award has (its first showing makes their buffers) and is taken,
    // and a round is lost and played again, so every path of steady play has run once.
    PlayManager::Instance().ShowGetPanel(4096);
    for (int i = 0; i < 600; ++i) {
        driver.BeforeFrame();
        game.Step();
    }
    driver.Lose();
    for (int i = 0; i < 600; ++i) {
        driver.BeforeFrame();
        game.Step();
    }
    // From here a seasoned player: a level takes 64 fusions, so level-ups (played in the warm-up
    // at the first levels) seldom pause play.
    PlayerManager::Instance().SetLevel(30);
    // The counts below are of the measured frames.
    const int warmRestarts = driver.restarts(), warmFusions = driver.fusions(),
              warmPutAway = driver.putAway();
    std::size_t board = 0;
    std::uint64_t steadyAllocations = 0;
    int reportFrames = 0;
    int growthFrames = 0;
    int liveFrames = 0;
    const services::AnalyticsService& analytics = services::AnalyticsService::Instance();
    for (auto _ : state) {
        const bench::AllocationScope allocs;
        const std::size_t reports = analytics.reports().size();
        const std::size_t writes = PlayerManager::Instance().writes();
        const std::size_t churn = ObjectPool::Instance().churn();
        driver.BeforeFrame();
        game.Step();
        board += PlayManager::Instance().gameSphereList.size();
        // An analytics report (a message to the phone's side, like an ad load) and a write of the
        // profile (earnings reach the file in the frame they are made) are input and output, not
        // play. A storm of fusions can outgrow a pool (15 bursts and 15 sounds at once); the pool
        // then makes one, and destroys the extra when it comes back, as designed. Those frames
        // are counted apart.
        if (analytics.reports().size() != reports || PlayerManager::Instance().writes() != writes)
            ++reportFrames;
        else if (ObjectPool::Instance().churn() != churn)
            ++growthFrames;
        else if (driver.steady())
            steadyAllocations += allocs.Count();
        liveFrames += driver.live();
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(steadyAllocations),
                                                        benchmark::Counter::kAvgIterations);
    // The share of the frames measured in live play, where spheres drop and fuse.
    state.counters["live play"] =
        benchmark::Counter(static_cast<double>(liveFrames), benchmark::Counter::kAvgIterations);
    state.counters["restarts"] = driver.restarts() - warmRestarts;
    // Spheres put back from the top of a full pile.
    state.counters["put away"] = driver.putAway() - warmPutAway;
    state.counters["report or save frames"] = reportFrames;
    state.counters["pool growth frames"] = growthFrames;
    state.counters["fusions"] = driver.fusions() - warmFusions;
    state.counters["board spheres"] =
        benchmark::Counter(static_cast<double>(board), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CrowdedTrayFrame)->Arg(50)->Unit(benchmark::kMillisecond)->MinTime(2);

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The same crowded game drawn, HUD and banner included, as fast as the renderer goes (under Xvfb,
// Mesa's software renderer), in the phone's portrait window and at two desktop sizes; frames per
// second reported. Arguments: spheres, window width, window height.
void BM_DrawnGameFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError(
            "no display: run under Xvfb (e.g. xvfb-run -s '-screen 0 1920x1080x24')");
        return;
    }
    Game game(true, static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    if (!game.window) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    CrowdDriver driver(static_cast<int>(state.range(0)));
    driver.Fill(PlayManager::Instance());
    for (int i = 0; i < 300; ++i) {
        driver.BeforeFrame();
        game.Step();
    }
    std::size_t board = 0;
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
        driver.BeforeFrame();
        game.Step();
        board += PlayManager::Instance().gameSphereList.size();
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The renderer's threads included: the work a frame costs, which a busy machine stretches
    // less than it stretches the frame rate.
    state.counters["CPU ms/frame"] = benchmark::Counter(
        (ProcessCpuSeconds() - cpuStart) * 1000, benchmark::Counter::kAvgIterations);
    state.counters["board spheres"] =
        benchmark::Counter(static_cast<double>(board), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DrawnGameFrame)
    ->ArgNames({"spheres", "w", "h"})
    ->Args({50, 540, 960})
    ->Args({50, 1280, 720})
    ->Args({50, 1920, 1080})
    ->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

// Start-up as the program does it: tables, profile, scene, every pool filled, first frame.
void BM_GameStartUp(benchmark::State& state) {
    for (auto _ : state) {
        Game game;
        benchmark::DoNotOptimize(PlayManager::Instance().sphereTmp);
    }
}
BENCHMARK(BM_GameStartUp)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
