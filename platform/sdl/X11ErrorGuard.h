#pragma once

namespace platform {

// Xlib's own error handler ends the program, with status 1, at the first request the X server
// refuses. A window that someone else hides refuses some through races no program can close:
// without a window manager SDL gives a window the focus right after it is mapped, and a window
// unmapped in between answers BadMatch. A refused request does nothing, and the game can go on
// as it is, so while a guard lives such an error is a line in the log instead of the end.
class X11ErrorGuard {
public:
    X11ErrorGuard();
    ~X11ErrorGuard();  // the handler it replaced comes back
    X11ErrorGuard(const X11ErrorGuard&) = delete;
    X11ErrorGuard& operator=(const X11ErrorGuard&) = delete;

private:
    void* replaced_;  // Xlib's XErrorHandler, kept out of the header with Xlib's macros
};

}  // namespace platform
