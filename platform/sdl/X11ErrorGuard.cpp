#include "platform/sdl/X11ErrorGuard.h"

#include <X11/Xlib.h>

#include "engine/core/Log.h"

namespace platform {

namespace {

int LogError(Display* display, XErrorEvent* error) {
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    engine::Log::Warning("window: the X server refused request ",
                         static_cast<int>(error->request_code), " (", text, "); the game goes on");
    return 0;
}

}  // namespace

X11ErrorGuard::X11ErrorGuard() : replaced_(reinterpret_cast<void*>(XSetErrorHandler(LogError))) {}

X11ErrorGuard::~X11ErrorGuard() {
    XSetErrorHandler(reinterpret_cast<XErrorHandler>(replaced_));
}

}  // namespace platform
