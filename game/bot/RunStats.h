#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Subscription.h"
#include "engine/run/Runtime.h"

// What happened during one run of the program, counted from the game's own events so that a
// person's run and a bot's run are measured alike (the program's --summary). Made once the game
// has started up and before its first frame; it counts until it goes.
class RunStats {
public:
    explicit RunStats(engine::Runtime& runtime);
    RunStats(const RunStats&) = delete;
    RunStats& operator=(const RunStats&) = delete;
    ~RunStats();

    // Spheres let go by the player (the waiting sphere leaving the top while play is live).
    int drops() const { return drops_; }
    // Pairs fused, the top sphere included: every fusion adds its new number to the score.
    int fusions() const { return fusions_; }
    int deaths() const { return deaths_; }
    int restarts() const { return restarts_; }
    int revives() const { return revives_; }
    // Bomb and needle uses, a revive's clearing included.
    int props() const { return props_; }
    // Spheres of the saved board placed back when the game started.
    int restoredSpheres() const { return restoredSpheres_; }
    // The largest number on the board or made by a fusion.
    int maxSphere() const { return maxSphere_; }
    // Spheres on the board now.
    int boardSpheres() const;

    // Resident memory of the process in kB: now, at its highest, and as sampled halfway through
    // the run so far (every kMemoryFrames frames), to tell memory that holds from memory that
    // creeps. 0 where the system does not say.
    static int ResidentKB();
    static int PeakResidentKB();
    int HalfwayResidentKB() const;
    static constexpr int kMemoryFrames = 600;

private:
    void AfterFrame();
    void ScoreChanged(int score);
    void SampleMemory();

    engine::Runtime& runtime_;
    engine::Runtime::HookId hook_ = 0;
    std::vector<engine::Subscription> subscriptions_;
    int props_ = 0;
    bool waitingSeen_ = false;
    int lastScore_ = 0;
    int drops_ = 0;
    int fusions_ = 0;
    int deaths_ = 0;
    int restarts_ = 0;
    int revives_ = 0;
    std::int64_t frames_ = 0;
    std::int64_t memoryStride_ = 1;  // samples are this many kMemoryFrames apart
    std::vector<int> residentKB_;    // room made up front: sampling allocates nothing
    int restoredSpheres_ = 0;
    int maxSphere_ = 0;
};
