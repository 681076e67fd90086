#pragma once

#include <cstdint>

#include "engine/core/Function.h"

namespace engine {
class Runtime;
}

namespace platform::web {

// The browser's frame loop: the page hands control back between frames, so the game's loop is
// a callback on emscripten_set_main_loop. The call does not return: main's stack stays as it
// is (emscripten does not unwind it for a simulated endless loop), so what main holds lives on
// while frames run.
class WebMainLoop {
public:
    enum class Pace {
        Display,  // one frame per animation frame of the page
        Flat,     // as many frames as fit in a short slice, then a turn for the page
    };

    // Calls frame() until it returns false, then end() once.
    [[noreturn]] static void Run(engine::Function<bool()> frame, engine::Function<void()> end,
                                 Pace pace);
    // A run of the game: step() until the runtime is asked to quit or maxFrames (when not
    // negative) have run, as `frames` counts them; then the runtime quits and the program exits
    // with done's result for the frames run, once the saves have reached the browser's storage.
    [[noreturn]] static void RunGame(engine::Runtime& runtime, const std::int64_t& frames,
                                     std::int64_t maxFrames, engine::Function<void()> step,
                                     engine::Function<int(std::int64_t)> done, Pace pace);
};

}  // namespace platform::web
