#include "platform/sdl/X11ErrorGuard.h"

#include <X11/Xlib.h>

#include "engine/core/Log.h"

namespace platform {

namespace {

// Xlib's handlers take no context: what the program's one guard installed.
const engine::Function<void()>* gConnectionLost = nullptr;
XIOErrorHandler gReplacedIo = nullptr;

int LogError(Display* display, XErrorEvent* error) {
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    engine::Log::Warning("window: the X server refused request ",
                         static_cast<int>(error->request_code), " (", text, "); the game goes on");
    return 0;
}

// Called once: what it hands over to ends the program, and so does Xlib if that returns.
int LoseConnection(Display* display) {
    engine::Log::Error(
        "window: the connection to the X server is lost; the game is saved and ends");
    if (gConnectionLost && *gConnectionLost)
        (*gConnectionLost)();
    return gReplacedIo ? gReplacedIo(display) : 0;
}

}  // namespace

X11ErrorGuard::X11ErrorGuard(engine::Function<void()> connectionLost)
    : connectionLost_(std::move(connectionLost)),
      replaced_(reinterpret_cast<void*>(XSetErrorHandler(LogError))),
      replacedIo_(reinterpret_cast<void*>(XSetIOErrorHandler(LoseConnection))) {
    gConnectionLost = &connectionLost_;
    gReplacedIo = reinterpret_cast<XIOErrorHandler>(replacedIo_);
}

X11ErrorGuard::~X11ErrorGuard() {
    gConnectionLost = nullptr;
    gReplacedIo = nullptr;
    XSetIOErrorHandler(reinterpret_cast<XIOErrorHandler>(replacedIo_));
    XSetErrorHandler(reinterpret_cast<XErrorHandler>(replaced_));
}

}  // namespace platform
