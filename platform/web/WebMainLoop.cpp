#include "platform/web/WebMainLoop.h"

#include <emscripten.h>

#include <cstdlib>
#include <utility>

#include "engine/run/Runtime.h"
#include "platform/web/WebStorage.h"

namespace platform::web {

namespace {

struct Loop {
    engine::Function<bool()> frame;
    engine::Function<void()> end;
    WebMainLoop::Pace pace;
    bool over = false;
};

// Frames of a flat-out run in one turn: long enough to cost little in hand-overs, short enough
// for the page to stay responsive and its storage callbacks to run.
constexpr double kSliceMs = 12;

void Turn(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (loop->over)
        return;
    const double until = emscripten_get_now() + kSliceMs;
    do {
        if (!loop->frame()) {
            loop->over = true;
            emscripten_cancel_main_loop();
            loop->end();
            return;
        }
    } while (loop->pace == WebMainLoop::Pace::Flat && emscripten_get_now() < until);
}

}  // namespace

void WebMainLoop::Run(engine::Function<bool()> frame, engine::Function<void()> end, Pace pace) {
    // Held for as long as the page lives: the loop has no end on the stack to free it at.
    auto* loop = new Loop{std::move(frame), std::move(end), pace};
    emscripten_set_main_loop_arg(Turn, loop, 0, 0);
    if (pace == Pace::Flat)
        emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    // Leaves main where it is, its stack kept, as a simulated endless loop does.
    emscripten_exit_with_live_runtime();
    std::abort();  // not reached
}

void WebMainLoop::RunGame(engine::Runtime& runtime, const std::int64_t& frames,
                          std::int64_t maxFrames, engine::Function<void()> step,
                          engine::Function<int(std::int64_t)> done, Pace pace) {
    const std::int64_t start = frames;
    Run(
        [&runtime, &frames, start, maxFrames, step = std::move(step)] {
            if (runtime.quitRequested() || (maxFrames >= 0 && frames - start >= maxFrames))
                return false;
            step();
            return true;
        },
        [&runtime, &frames, start, done = std::move(done)] {
            runtime.Quit();
            WebStorage::ExitWhenSynced(done(frames - start));
        },
        pace);
}

}  // namespace platform::web
