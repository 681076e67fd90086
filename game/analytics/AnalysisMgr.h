#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/run/Routine.h"
#include "game/ads/AdsMgr.h"
#include "game/analytics/TouTiaoTongJi.h"
#include "game/play/PropManager.h"

// Turns the game's own change events into reports for the analytics service: decides which
// changes are worth one and builds it, a name and a few text parameters. Score reports come
// every 2000 points: the best-score milestone is kept in the device's preferences, the
// current-score one in memory for the run.
class AnalysisMgr : public engine::ComponentOf<AnalysisMgr> {
public:
    // The one of the scene, made by the driver at start-up.
    static AnalysisMgr& Instance();

    static constexpr const char* kPlayerLevelKey = "playerLevel";
    static constexpr const char* kMaxScoreKey = "MaxScoreEvent";
    // Reports held for a service that has not said "yes" yet, at most.
    static constexpr std::size_t kHeldReports = 8;

    const int scoreLevel = 2000;
    // The next current-score milestone. Wider than a score, so that stepping past the highest
    // score cannot overflow.
    std::int64_t currentscore = 2000;

    // Subscribes to the game's events, starts the bridge and the routine on the driver that
    // waits for the service. Once, at its turn in the start-up order.
    void Init();
    bool IsInit();

    void EnterLevelEvent(int levelNum);
    void MaxScoreEvent(int maxScore);
    void CurrentScoreEvent(int score);
    void ReviveEvent();
    void DieEvent();
    void NewPlayEvent(int score);
    void AdsCloseEvent(AdsMgr::AdsType type);
    void OnUseProp(PropManager::PropType type);
    void OnClickProp(PropManager::PropType type);
    void OnSetCurrentSkin(int index);
    void OnSelectSkin(int index);
    void OnMaxSphereFuse(int num);
    void AppOfScore(int num);

    void Awake() override;
    void OnDestroy() override;

private:
    struct HeldReport {
        std::string name;
        EventParams params;
    };

    void InitEvent();
    // Asks until the service is ready, then reports the current skin and what was held.
    engine::Routine Test();
    // The player's level and both scores, as the revive and loss reports carry them.
    static EventParams RoundParams();
    // Whether a report made now can reach a service, at once or once it is ready: not when
    // there is no bridge object at all. Asked before a report is built, since building one
    // allocates.
    bool CanReport();
    // A report the service must not miss for having started late: sent now when it is
    // ready, else kept until it is.
    void SendOrHold(std::string name, EventParams params);

    engine::Transient<engine::RoutineHandle> test_;
    engine::Transient<std::vector<HeldReport>> held_;
    engine::Transient<bool> heldFull_;
    std::vector<engine::Subscription> subscriptions_;
};
