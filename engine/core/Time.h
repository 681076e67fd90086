#pragma once

#include <cstdint>

#include "engine/core/Function.h"

namespace engine {

// Frame times are sums of float deltas: a wait, a delayed call or a tween of exactly n frames
// compares against its end with this much slack, so that rounding never costs it a frame.
inline constexpr double kTimeSlack = 1e-6;

// Frame timing of one runtime. Game time is scaled by timeScale; waits of routines and delayed
// calls count game time.
struct Time {
    float deltaTime = 0;  // scaled seconds of this frame (fixedDeltaTime inside a fixed step)
    float unscaledDeltaTime = 0;  // real seconds of this frame
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1;
    double time = 0;          // scaled seconds since start
    double unscaledTime = 0;  // real seconds since start, as the frame loop saw them
    double fixedTime = 0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
    int targetFrameRate = -1;
    int vSyncCount = 1;

    // The wall clock, in seconds; replaceable so tests control what "now" is.
    Function<double()> wallClock;
    // Wall seconds since start-up (since the clock was set); the unscaled time without a clock.
    double RealtimeSinceStartup() const;
    double startWall = 0;
    // Installs a wall clock and counts real time since start-up from its present reading.
    void SetWallClock(Function<double()> clock);
};

}  // namespace engine
