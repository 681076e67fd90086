#pragma once

#include <functional>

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
    [[noreturn]] static void Run(std::function<bool()> frame, std::function<void()> end, Pace pace);
};

}  // namespace platform::web
