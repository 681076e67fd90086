#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "bench/AllocationCounter.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/DataFolder.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/run/Runtime.h"
#include "game/play/EventManager.h"
#include "game/play/GameManager.h"
#include "game/play/ObjectPool.h"
#include "game/play/PlayManager.h"
#include "game/play/SphereBase.h"
#include "game/player/PlayerManager.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

using engine::Vector3;

// The real game, headless, on a throw-away data folder, started as the program starts it.
struct Game {
    std::filesystem::path data;
    engine::Runtime runtime;
    std::unique_ptr<platform::HeadlessPlatform> headless;

    Game() : data(std::filesystem::temp_directory_path() / "orbfuse-bench-game") {
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        engine::Resources::Instance().SetRoot(ORBFUSE_BENCH_ASSETS);
        engine::DataFolder::Instance().SetPath(data);
        headless = std::make_unique<platform::HeadlessPlatform>(runtime);
        engine::Instantiate(
            engine::Resources::Instance().Load<engine::GameObject>("SceneGo/MainScene"));
        GameManager::Init();
        headless->Step();
    }
    ~Game() {
        headless.reset();
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
    }
};

// Keeps a crowded board: tops it up from the pools to at least `crowd` spheres, drops the
// waiting sphere every few frames across the tray, answers level-ups and awards as their panels
// would, and starts again when the round is lost.
class CrowdDriver {
public:
    explicit CrowdDriver(int crowd) : crowd_(crowd) {
        PlayManager& play = PlayManager::Instance();
        subscriptions_[0] = play.OnPlayerDie.Connect([this] { lost_ = true; });
        subscriptions_[1] = play.ShowLevelUpPanel.Connect([] {
            PlayerManager::Instance().AddLevel(1);
            EventManager::Instance().CallHintQueueBack();
        });
        subscriptions_[2] = play.OnGetPanelShow.Connect([](int) {
            PlayManager::Instance().OnShowGetEnd();
            EventManager::Instance().CallHintQueueBack();
        });
    }
    int restarts() const { return restarts_; }

    void BeforeFrame() {
        PlayManager& play = PlayManager::Instance();
        if (lost_) {
            lost_ = false;
            ++restarts_;
            play.RestGame();
            Fill(play);
            return;
        }
        ++frame_;
        // Topped up slowly, as drops would: a sphere every ten frames at most.
        if (frame_ % 10 == 0 && play.gameSphereList.size() < static_cast<std::size_t>(crowd_))
            TopUp(play);
        auto& input = engine::Input::Instance();
        const engine::Vector2 size = engine::Screen::Instance().size();
        if (frame_ % 40 == 0)
            input.PressFinger(0, {size.x / 2, size.y / 2});
        else if (frame_ % 40 == 3)
            input.MoveFingerBy(0, {static_cast<float>((frame_ / 40) % 7 - 3) * 12, 0});
        else if (frame_ % 40 == 6)
            input.ReleaseFinger(0);
    }

    // The crowd to begin with: rows of small spheres, no two equal neighbours.
    void Fill(PlayManager& play) {
        static constexpr int kNumbers[] = {2, 4, 8, 16};
        for (int row = 0; row < 8; ++row) {
            for (int col = 0; col < 6; ++col) {
                const float x = -1.35f + 0.54f * static_cast<float>(col) + (row % 2) * 0.27f;
                const float y = -2.15f + 0.47f * static_cast<float>(row);
                Put(play, kNumbers[(col + row * 2) % 4], {x, y, 0});
            }
        }
    }

private:
    // The smaller of 2 and 4 the board holds fewer of, dropped in over the pile.
    void TopUp(PlayManager& play) {
        int counts[2] = {};
        for (SphereBase* s : play.gameSphereList)
            for (std::size_t i = 0; i < 2; ++i)
                counts[i] += s->sphereName == play.sphereIndex[i];
        const std::size_t fewest = counts[1] < counts[0] ? 1 : 0;
        const float x = -1.3f + 0.43f * static_cast<float>(placed_++ % 7);
        Put(play, play.sphereIndex[fewest], {x, 1.3f, 0});
    }
    static void Put(PlayManager& play, int number, const Vector3& at) {
        SphereBase* s = ObjectPool::Instance().GetSphere(number);
        s->transform()->SetParent(play._sphereGroup->transform(), true);
        s->RecoveryInit(at);
        play.AddGameSphere(s);
        s->Down();
    }

    int crowd_;
    bool lost_ = false;
    int restarts_ = 0;
    engine::Subscription subscriptions_[3];
    int frame_ = 0;
    int placed_ = 0;
};

// One whole frame (input, fixed steps, per-frame steps, routines, tweens; no drawing) with a
// crowded tray while spheres keep dropping and fusing.
void BM_CrowdedTrayFrame(benchmark::State& state) {
    Game game;
    CrowdDriver driver(static_cast<int>(state.range(0)));
    driver.Fill(PlayManager::Instance());
    for (int i = 0; i < 600; ++i) {  // warm-up: the pile forms, pools and lists reach their size
        driver.BeforeFrame();
        game.headless->Step();
    }
    std::size_t board = 0;
    bench::AllocationScope allocs;
    for (auto _ : state) {
        driver.BeforeFrame();
        game.headless->Step();
        board += PlayManager::Instance().gameSphereList.size();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocs.Count()), benchmark::Counter::kAvgIterations);
    state.counters["restarts"] = driver.restarts();
    state.counters["board spheres"] =
        benchmark::Counter(static_cast<double>(board), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CrowdedTrayFrame)->Arg(50)->Unit(benchmark::kMillisecond)->MinTime(2);

// Start-up as the program does it: tables, profile, scene, every pool filled, first frame.
void BM_GameStartUp(benchmark::State& state) {
    for (auto _ : state) {
        Game game;
        benchmark::DoNotOptimize(PlayManager::Instance().sphereTmp);
    }
}
BENCHMARK(BM_GameStartUp)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
