#pragma once

#include <cstdint>

#include "engine/core/Function.h"

namespace engine {
class Runtime;
}

namespace platform {

// Runs the frame loop without a window: a fixed 1/60 s of game time per frame, as fast as it can.
class HeadlessPlatform {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    // Also points the runtime's wall clock at game time, so a headless run is repeatable, and
    // installs the null audio backend (NullAudio) unless a backend is already there.
    explicit HeadlessPlatform(engine::Runtime& runtime);

    // Runs frames until the runtime asks to quit, maxFrames have run (negative: no limit) or the
    // process is sent SIGINT or SIGTERM, then delivers the quit notification. Returns the number
    // of frames run.
    std::int64_t Run(std::int64_t maxFrames);
    // Runs as Run does, then hands done the frames run and returns its result. In the browser
    // the frames run between the page's turns and the call does not return: done's result is
    // then the program's exit status, given once the saves have reached the browser's storage.
    int RunThen(std::int64_t maxFrames, engine::Function<int(std::int64_t)> done);
    // Runs exactly one frame.
    void Step();

    // Called after every frame with the number of frames run so far.
    engine::Function<void(std::int64_t)> afterFrame;

private:
    engine::Runtime& runtime_;
    std::int64_t frames_ = 0;
};

}  // namespace platform
