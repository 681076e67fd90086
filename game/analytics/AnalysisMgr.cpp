/*
 * Turns game events into analytics reports. Init prepares the stored milestones, connects handlers
 * to the player, play, UI, prop and ad events, starts the service, and launches a routine that
 * waits for it to be ready. Most reports are dropped until then; new-play and max-score reports
 * can be held, and the routine sends them in their original order. The level and max-score
 * milestones live in the preferences and so outlast a run, while the current-score milestone is
 * only a member.
 */
#include "game/analytics/AnalysisMgr.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Preferences.h"
#include "engine/run/Driver.h"
#include "engine/run/Runtime.h"
#include "engine/run/SceneInstance.h"
#include "game/play/PlayManager.h"
#include "game/player/PlayerManager.h"
#include "game/ui/UIManager.h"

ENGINE_REGISTER_COMPONENT(AnalysisMgr)

namespace {

// Every type other than Bomb is reported as Needle.
const char* PropName(PropManager::PropType type) {
    return type == PropManager::PropType::Bomb ? "Bomb" : "Needle";
}

// A milestone after m, in the range a preference can hold; a value edited into the preference
// file by hand cannot make it overflow.
int NextMilestone(int m, int step) {
    // Added in 64 bits, because overflowing an int is undefined. With m 2147483640 and a step of
    // 100 the sum is 2147483740, and the result is capped at 2147483647.
    const std::int64_t next = std::int64_t{m} + step;
    return static_cast<int>(std::min<std::int64_t>(next, std::numeric_limits<int>::max()));
}

}  // namespace

AnalysisMgr& AnalysisMgr::Instance() {
    return engine::SceneInstance<AnalysisMgr>::Get();
}

void AnalysisMgr::Awake() {
    engine::SceneInstance<AnalysisMgr>::Register(this);
}

void AnalysisMgr::OnDestroy() {
    // The routine is hosted by the driver, not by this object, so it has to be stopped here or it
    // could resume after the object is gone.
    engine::StopRoutine(test_);
}

void AnalysisMgr::Init() {
    // Both keys hold their defaults from the start, so that the first milestone of a device
    // only changes a value instead of adding an entry in the middle of play.
    engine::Preferences& prefs = engine::Preferences::Instance();
    if (!prefs.HasKey(kPlayerLevelKey))
        prefs.SetInt(kPlayerLevelKey, 1);
    if (!prefs.HasKey(kMaxScoreKey))
        prefs.SetInt(kMaxScoreKey, scoreLevel);
    // Handlers are connected before the service starts, so a report raised while it is starting
    // can already be held.
    InitEvent();
    TouTiaoTongJi::Instance().Init();
    test_ = engine::StartRoutine(&engine::Driver::Current().RoutineHost(), Test());
}

// Each handler captures this, so the connections kept in subscriptions_ must not be used beyond
// the life of this object.
void AnalysisMgr::InitEvent() {
    PlayerManager& player = PlayerManager::Instance();
    subscriptions_.push_back(
        player.LevelChangedEvent.Connect([this](int level) { EnterLevelEvent(level); }));
    subscriptions_.push_back(
        player.MaxScoreChangedEvent.Connect([this](int score) { MaxScoreEvent(score); }));
    subscriptions_.push_back(
        player.CurrentScoreChangeEvent.Connect([this](int score) { CurrentScoreEvent(score); }));
    // A second handler on the same event: the one above counts score milestones, this one looks
    // for the zero that begins a round.
    subscriptions_.push_back(
        player.CurrentScoreChangeEvent.Connect([this](int score) { NewPlayEvent(score); }));
    subscriptions_.push_back(
        player.CurrentSkinChangedEvent.Connect([this](int skin) { OnSelectSkin(skin); }));

    PlayManager& play = PlayManager::Instance();
    subscriptions_.push_back(play.OnReviveGame.Connect([this] { ReviveEvent(); }));
    subscriptions_.push_back(play.OnPlayerDie.Connect([this] { DieEvent(); }));
    subscriptions_.push_back(
        play.OnMaxSphereFuseEvent.Connect([this](int num) { OnMaxSphereFuse(num); }));

    subscriptions_.push_back(
        UIManager::Instance()->OnAppOfScoreEvent.Connect([this](int num) { AppOfScore(num); }));

    PropManager& props = PropManager::Instance();
    subscriptions_.push_back(
        props.OnUsePropEvent.Connect([this](PropManager::PropType t) { OnUseProp(t); }));
    subscriptions_.push_back(
        props.OnClickPropEvent.Connect([this](PropManager::PropType t) { OnClickProp(t); }));
    subscriptions_.push_back(AdsMgr::Instance().OnAdsCloseEvent.Connect(
        [this](AdsMgr::AdsType type) { AdsCloseEvent(type); }));
}

bool AnalysisMgr::IsInit() {
    return TouTiaoTongJi::Instance().GetIsInit();
}

engine::Routine AnalysisMgr::Test() {
    // Checked once a frame with no time limit; if the service never becomes ready, the held
    // reports are never sent.
    while (!IsInit())
        co_await engine::NextFrame();
    // Sent ahead of the held reports, so the skin in use is known before them.
    OnSetCurrentSkin(PlayerManager::Instance().GetCurrentSkin());
    // Moved into a local, so the loop does not walk a list that other code can add to.
    std::vector<HeldReport> held = std::move(held_);
    held_.clear();
    for (const HeldReport& report : held)
        TouTiaoTongJi::Instance().EventLog(report.name, report.params);
}

// Also true before the service is ready if jo is set; SendOrHold then keeps the report for later.
bool AnalysisMgr::CanReport() {
    return IsInit() || TouTiaoTongJi::Instance().jo;
}

void AnalysisMgr::SendOrHold(std::string name, EventParams params) {
    if (IsInit()) {
        TouTiaoTongJi::Instance().EventLog(name, params);
        return;
    }
    // The list is bounded: when it is full the earliest reports stay and new ones are lost.
    if (held_.size() >= kHeldReports) {
        // Said once: a service that never starts must not cost a log line per report.
        if (!heldFull_)
            engine::Log::Warning("analytics: the service is still not ready; report \"" + name +
                                 "\" and those after it are dropped");
        heldFull_ = true;
        return;
    }
    held_.push_back({std::move(name), std::move(params)});
}

// The values are read at the moment of the call, so they describe the round as it stands when the
// event fires.
EventParams AnalysisMgr::RoundParams() {
    PlayerManager& player = PlayerManager::Instance();
    return {{"level", std::to_string(player.GetLevel())},
            {"currentScore", std::to_string(player.GetCurrentScore())},
            {"currentMaxScore", std::to_string(player.GetMaxScore())}};
}

void AnalysisMgr::EnterLevelEvent(int levelNum) {
    // Tested before the stored level is touched, so a level reached too early is not marked as
    // reported.
    if (!IsInit())
        return;
    engine::Preferences& prefs = engine::Preferences::Instance();
    // The preference holds the highest level reported so far. With 5 stored, entering 5 again
    // sends nothing, while 6 is stored and sent. The default of 1 means level 1 itself is never
    // reported.
    if (prefs.GetInt(kPlayerLevelKey, 1) >= levelNum)
        return;
    prefs.SetInt(kPlayerLevelKey, levelNum);
    TouTiaoTongJi::Instance().EventLog("enterLevelEvent",
                                       {{"enterLevel", std::to_string(levelNum)}});
}

void AnalysisMgr::MaxScoreEvent(int maxScore) {
    engine::Preferences& prefs = engine::Preferences::Instance();
    const int milestone = prefs.GetInt(kMaxScoreKey, scoreLevel);
    if (maxScore < milestone)
        return;
    // Moves on by one step per call, however far the score has jumped, and whether or not a report
    // can go out. If the step were 100 and the milestone 100, a score of 350 would report 100 and
    // store 200.
    prefs.SetInt(kMaxScoreKey, NextMilestone(milestone, scoreLevel));
    if (CanReport())
        SendOrHold("maxScoreEvent", {{"maxScore", std::to_string(milestone)}});
}

void AnalysisMgr::CurrentScoreEvent(int score) {
    if (score < currentscore)
        return;
    // Unlike the level, this milestone advances before the readiness test, so one passed too early
    // is skipped, not delayed.
    currentscore += scoreLevel;
    if (!IsInit())
        return;
    // The step is taken off again to name the milestone just passed: if the step were 100 and
    // currentscore 200, a score of 230 would raise it to 300 and report 200.
    TouTiaoTongJi::Instance().EventLog(
        "currentScoreEvent", {{"currentScore", std::to_string(currentscore - scoreLevel)}});
}

void AnalysisMgr::NewPlayEvent(int score) {
    // A current score of zero is taken as the start of a new round.
    if (score == 0 && CanReport())
        SendOrHold("NewPlayEvent", {});
}

// Any type other than Rewarded is reported as Interstitial.
void AnalysisMgr::AdsCloseEvent(AdsMgr::AdsType type) {
    if (IsInit())
        TouTiaoTongJi::Instance().EventLog(
            "WathAdsEvent",
            {{"type", type == AdsMgr::AdsType::Rewarded ? "Rewarded" : "Interstitial"}});
}

void AnalysisMgr::ReviveEvent() {
    if (IsInit())
        TouTiaoTongJi::Instance().EventLog("ReviveEvent", RoundParams());
}

void AnalysisMgr::DieEvent() {
    if (IsInit())
        TouTiaoTongJi::Instance().EventLog("DieEvent", RoundParams());
}

void AnalysisMgr::OnUseProp(PropManager::PropType type) {
    if (IsInit())
        TouTiaoTongJi::Instance().EventLog("OnUsePropEvent", {{"Prop", PropName(type)}});
}

void AnalysisMgr::OnClickProp(PropManager::PropType type) {
    if (IsInit())
        TouTiaoTongJi::Instance().EventLog("OnClickPropEvent", {{"Prop", PropName(type)}});
}

// Called by the Test routine once the service is ready, to report the skin already in use; later
// changes go through OnSelectSkin.
void AnalysisMgr::OnSetCurrentSkin(int index) {
    if (IsInit())
        TouTiaoTongJi::Instance().EventLog("SetCurrentSkinEvent",
                                           {{"SkinIndex", std::to_string(index)}});
}

void AnalysisMgr::OnSelectSkin(int index) {
    if (IsInit())
        TouTiaoTongJi::Instance().EventLog("OnSelectSkinEvent",
                                           {{"SkinIndex", std::to_string(index)}});
}

void AnalysisMgr::OnMaxSphereFuse(int num) {
    if (IsInit())
        TouTiaoTongJi::Instance().EventLog("MaxSphereFuseEvent",
                                           {{"MaxSphere", std::to_string(num)}});
}

void AnalysisMgr::AppOfScore(int num) {
    if (IsInit())
        TouTiaoTongJi::Instance().EventLog("AppOfScoreEvent", {{"Score", std::to_string(num)}});
}
