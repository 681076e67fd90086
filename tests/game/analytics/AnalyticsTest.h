#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Function.h"
#include "engine/device/JavaBridge.h"
#include "engine/device/Preferences.h"
#include "game/analytics/AnalysisMgr.h"
#include "game/main/GameManager.h"
#include "game/play/PlayManager.h"
#include "game/player/PlayerManager.h"
#include "services/adsdk/ScriptedAdNetwork.h"
#include "services/analytics/AnalyticsService.h"
#include "services/store/AndroidStandIns.h"
#include "tests/support/EngineTest.h"

namespace analyticstest {

// The real game started headless with the analytics service of this machine behind the
// bridge, ready startDelay seconds after the game first asks for its bridge object.
class AnalyticsTest : public testsupport::EngineTest {
protected:
    explicit AnalyticsTest(double startDelay = 0) { Start(startDelay); }

    // A fresh start of the program on the same data folder (preferences saved on the way out).
    void Start(double startDelay) {
        net_ = &services::ScriptedAdNetwork::Install(runtime());
        services::AndroidStandIns::Install(runtime());
        services::AnalyticsService::Install(runtime(), startDelay);
        GameManager::Init();
        StepFrames(1);
        seen_ = Reports().size();
    }
    // Quits the way the application does, so the board and the preferences are saved; then
    // whatever happens to the data folder between the runs.
    void RestartWith(double startDelay, const engine::Function<void()>& betweenRuns = {}) {
        runtime().Quit();
        if (betweenRuns)
            betweenRuns();
        Restart();
        Start(startDelay);
    }

    services::AnalyticsService& service() { return services::AnalyticsService::Instance(); }
    // The ad network of the run, answering only when told.
    services::ScriptedAdNetwork& net() { return *net_; }
    // Runs frames until the game has found the service ready (without asking it itself).
    bool RunUntilReady(int maxFrames = 240) {
        return RunUntil([this] { return GameFoundServiceReady(); }, maxFrames);
    }
    bool GameFoundServiceReady() { return !service().userUniqueId().empty(); }
    PlayerManager& player() { return PlayerManager::Instance(); }
    PlayManager& play() { return PlayManager::Instance(); }
    AnalysisMgr& analysis() { return AnalysisMgr::Instance(); }
    engine::Preferences& prefs() { return engine::Preferences::Instance(); }

    // "name params" of every report the service took, oldest first.
    std::vector<std::string> Reports() const {
        std::vector<std::string> out;
        for (const auto& r : services::AnalyticsService::Instance().reports())
            out.push_back(r.name + " " + r.params);
        return out;
    }
    // Reports taken since the last call (or since start-up).
    std::vector<std::string> NewReports() {
        std::vector<std::string> all = Reports();
        std::vector<std::string> out(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
        seen_ = all.size();
        return out;
    }
    // The reports whose name starts with the prefix.
    std::vector<std::string> Only(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const std::string& r : Reports())
            if (r.starts_with(prefix))
                out.push_back(r);
        return out;
    }
    // The lines of analytics.jsonl.
    std::vector<nlohmann::ordered_json> Lines() const {
        std::vector<nlohmann::ordered_json> lines;
        std::ifstream in(dataDir() / services::AnalyticsService::kFileName);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::ordered_json::parse(line));
        return lines;
    }
    // The bridge calls made so far, as text, of the analytics class and its object only.
    std::vector<std::string> BridgeCalls() const {
        std::vector<std::string> out;
        for (const engine::JavaCall& call : engine::JavaBridge::Instance().calls())
            if (call.className == services::AnalyticsService::kClassName)
                out.push_back(call.ToString());
        return out;
    }

    // How many times the game asked the service and heard "no".
    std::uint64_t AskedNo() const {
        std::uint64_t n = 0;
        for (const engine::JavaCall& call : engine::JavaBridge::Instance().calls())
            if (call.member == "GetIsReady" && call.result == "no")
                n += call.times;
        return n;
    }

private:
    services::ScriptedAdNetwork* net_ = nullptr;
    std::size_t seen_ = 0;
};

}  // namespace analyticstest
