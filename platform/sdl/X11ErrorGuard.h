#pragma once

#include "engine/core/Function.h"

namespace platform {

// Xlib's own error handler ends the program, with status 1, at the first request the X server
// refuses. A window that someone else hides refuses some through races no program can close:
// without a window manager SDL gives a window the focus right after it is mapped, and a window
// unmapped in between answers BadMatch. A refused request does nothing, and the game can go on
// as it is, so while a guard lives such an error is a line in the log instead of the end.
//
// A lost connection to the X server (the server ended, the session closed) still ends the
// program, as Xlib must once its connection is gone; but first the guard calls connectionLost,
// which must not touch the display, so that the game keeps what the player did since the start.
class X11ErrorGuard {
public:
    explicit X11ErrorGuard(engine::Function<void()> connectionLost);
    ~X11ErrorGuard();  // the handlers it replaced come back
    X11ErrorGuard(const X11ErrorGuard&) = delete;
    X11ErrorGuard& operator=(const X11ErrorGuard&) = delete;

private:
    engine::Function<void()> connectionLost_;
    // Xlib's XErrorHandler and XIOErrorHandler, kept out of the header with Xlib's macros.
    void* replaced_;
    void* replacedIo_;
};

}  // namespace platform
