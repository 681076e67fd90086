#include <malloc.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>

#include "app/AppOptions.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Unique.h"
#include "engine/device/DataFolder.h"
#include "engine/device/Device.h"
#include "engine/render/Screen.h"
#include "engine/run/Runtime.h"
#include "game/bot/AutoPlayer.h"
#include "game/bot/LayoutReport.h"
#include "game/bot/RunStats.h"
#include "game/main/GameManager.h"
#include "game/play/RequiredAssets.h"
#include "game/player/PlayerManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlRumble.h"
#include "services/adsdk/LocalAdNetwork.h"
#include "services/analytics/AnalyticsService.h"
#include "services/haptics/Haptics.h"
#include "services/store/AndroidStandIns.h"

namespace {

// The browser has no file to hand a summary in: there it goes to the console as one line.
#ifdef __EMSCRIPTEN__
constexpr bool kSummaryToConsole = true;
#else
constexpr bool kSummaryToConsole = false;
#endif

bool WriteSummary(const std::string& file, const nlohmann::ordered_json& summary) {
    std::ofstream out(file, std::ios::trunc);
    if (out)
        out << summary.dump(2) << "\n";
    out.close();
    if (!out) {
        std::cerr << "orbfuse: cannot write the summary to " << file << "\n";
        return false;
    }
    return true;
}

// Without --assets the game looks beside itself; not finding them there is the one thing it
// says before it stops, rather than a run that fails on every resource.
bool AssetsFound(const AppOptions& options) {
    if (!options.assetsDir.empty() || engine::Resources::FindDefaultRoot())
        return true;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::cerr << "orbfuse: the game's assets are missing: no assets/ folder beside "
              << (ec ? std::string("the program") : exe.parent_path().string())
              << " (nor ../share/orbfuse/assets); name their folder with --assets DIR\n";
    return false;
}

// The one line a player without a sound card sees; what the sound library said is in the log.
void SaySilent() {
    const auto* sound = dynamic_cast<const platform::SdlAudio*>(
        engine::Runtime::Current().Get<engine::AudioSystem>().backend());
    if (sound && !sound->open())
        std::cerr << "orbfuse: the game is silent: " << sound->problem() << "\n";
}

// The first scene (camera and light), then the game's start-up hook, as an engine would run
// it once the scene has loaded.
bool StartGame() {
    const engine::GameObject* scene =
        engine::Resources::Instance().Load<engine::GameObject>("SceneGo/MainScene");
    if (!scene) {
        std::cerr << "orbfuse: the scene SceneGo/MainScene is missing from "
                  << std::filesystem::path(engine::Resources::Instance().root()) << "\n";
        return false;
    }
    if (const std::string problem = RequiredAssets::Problem(); !problem.empty()) {
        std::cerr << "orbfuse: " << problem << "\n";
        return false;
    }
    engine::Instantiate(scene);
    GameManager::Init();
    return true;
}

// Without --seed every launch deals a new game; the seed goes into the summary, so that any
// game can be dealt again.
std::uint64_t FreshSeed() {
    std::random_device device;
    const std::uint64_t drawn = (std::uint64_t{device()} << 32) ^ device();
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return drawn ^ static_cast<std::uint64_t>(now);
}

}  // namespace

int main(int argc, char** argv) {
    // Large blocks (a skin's art, decoded sounds) go back to the system when freed, instead of
    // the allocator keeping them once it has seen one freed: memory follows what the game holds.
#ifndef __EMSCRIPTEN__
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // A fixed mmap threshold also fixes the trim threshold, at 128 KB, and the software renderer
    // takes and frees a few megabytes of smaller blocks every frame: the heap would shrink and
    // regrow dozens of times a frame. What it keeps on top stays below this bound.
    mallopt(M_TRIM_THRESHOLD, 32 * 1024 * 1024);
#endif
    AppOptions options;
    if (auto status = ParseAppOptions(argc, argv, options))
        return *status;
    if (!AssetsFound(options))
        return 1;

    engine::RuntimeOptions rtOptions;
    rtOptions.log = options.log;
    rtOptions.seed = options.seed ? *options.seed : FreshSeed();
    engine::Runtime runtime(rtOptions);
    if (!options.assetsDir.empty())
        engine::Resources::Instance().SetRoot(options.assetsDir);
    // Settled before anything reads or writes saved data.
    if (!options.dataDir.empty())
        engine::DataFolder::Instance().SetPath(options.dataDir);
    if (!options.lang.empty())
        engine::Device::Instance().SetLanguageOverride(options.lang);

    // Bad ad settings are reported and replaced by the defaults; the game plays on.
    std::string adProblems;
    services::LocalAdNetwork::Install(
        runtime, services::LocalAdSettings::Load(engine::DataFolder::Instance().path(),
                                                 options.adsSettings, &adProblems));
    if (!adProblems.empty())
        std::cerr << "orbfuse: " << adProblems;
    // The phone-side classes the game reaches through the Android bridge.
    services::AnalyticsService::Install(runtime);
    services::AndroidStandIns::Install(runtime);

    // Both once the game has started up and before its first frame: the run's counts for the
    // summary, and with --bot the built-in player, whose run ends when it stops playing.
    engine::Unique<RunStats> stats;
    engine::Unique<AutoPlayer> bot;
    auto watch = [&] {
        stats = engine::MakeUnique<RunStats>(runtime);
        if (options.bot) {
            bot = engine::MakeUnique<AutoPlayer>(runtime);
            bot->aimPercent = options.botAim;
            bot->onFinished = [&runtime] { runtime.RequestQuit(); };
        }
    };

    const auto wallStart = std::chrono::steady_clock::now();
    std::int64_t frames = 0;
    bool failed = false;
    // What follows the last frame; in the browser the frame loop calls it, as main stays where
    // it is while the page runs the frames.
    auto finish = [&](std::int64_t framesRun) {
        const double wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

        if (!options.summaryFile.empty() || kSummaryToConsole) {
            nlohmann::ordered_json summary;
            const PlayerManager& profile = PlayerManager::Instance();
            summary["seed"] = rtOptions.seed;
            summary["frames"] = framesRun;
            summary["drops"] = stats->drops();
            summary["fusions"] = stats->fusions();
            summary["score"] = profile.GetCurrentScore();
            summary["maxScore"] = profile.GetMaxScore();
            summary["level"] = profile.GetLevel();
            summary["maxSphere"] = stats->maxSphere();
            summary["deaths"] = stats->deaths();
            summary["restarts"] = stats->restarts();
            summary["revives"] = stats->revives();
            summary["props"] = stats->props();
            summary["restoredSpheres"] = stats->restoredSpheres();
            summary["boardSpheres"] = stats->boardSpheres();
            summary["wallSeconds"] = wallSeconds;
            summary["residentKB"] = {{"halfway", stats->HalfwayResidentKB()},
                                     {"end", RunStats::ResidentKB()},
                                     {"peak", RunStats::PeakResidentKB()}};
            summary["layout"] = LayoutReport::Measure().ToJson();
            if (kSummaryToConsole)
                std::cout << summary.dump() << std::endl;
            if (!options.summaryFile.empty())
                failed |= !WriteSummary(options.summaryFile, summary);
        }
        return failed ? 1 : 0;
    };

    if (options.headless) {
        platform::HeadlessPlatform headless(runtime);
        // The layout follows the window size asked for, as a window's would.
        if (options.windowWidth > 0)
            runtime.Get<engine::Screen>().Set(options.windowWidth, options.windowHeight);
        if (!StartGame())
            return 1;
        watch();
        return headless.RunThen(options.frames, finish);
    } else {
        platform::SdlPlatform::Options windowOptions;
        windowOptions.width = options.windowWidth;
        windowOptions.height = options.windowHeight;
        windowOptions.rememberPlace = true;
        // A screenshot's frame is the same picture on any machine, however fast it draws.
        if (!options.screenshotFile.empty())
            windowOptions.fixedFrameSeconds = 1.0 / 60;
        std::string error;
        // Declared after the runtime, so the window goes first, as it must.
        auto window = platform::SdlPlatform::Create(runtime, windowOptions, error);
        if (!window) {
            std::cerr << "orbfuse: cannot open the game window: " << error
                      << "; to run without one, use --headless\n";
            return 1;
        }
        SaySilent();
        // A game controller, if one is plugged in, feels the game's haptics.
        services::Haptics::Instance().SetRumbleBackend(engine::MakeUnique<platform::SdlRumble>());
        if (!StartGame())
            return 1;
        watch();
        if (!options.screenshotFile.empty()) {
            // The frame is kept as it is drawn and saved here, so that a screenshot that cannot
            // be written ends the run as a failure instead of passing unnoticed.
            const std::int64_t shot = options.screenshotFrame;
            if (shot == 1)
                window->CaptureNextFrame();
            window->afterFrame = [&, shot](std::int64_t done) {
                if (done + 1 == shot) {
                    window->CaptureNextFrame();
                } else if (done == shot) {
                    std::string why;
                    if (!window->lastCapture().SavePng(options.screenshotFile, why)) {
                        std::cerr << "orbfuse: cannot save the screenshot to "
                                  << options.screenshotFile << ": " << why << "\n";
                        failed = true;
                        runtime.RequestQuit();
                    }
                }
            };
        }
#ifdef __EMSCRIPTEN__
        window->RunThen(options.frames, finish);
#else
        frames = window->Run(options.frames);
#endif
    }
    // The window has gone by now, and its memory with it, before the summary is taken.
    return finish(frames);
}
