#pragma once

#include <sys/types.h>

#include "engine/core/Unique.h"

namespace testsupport {

// The desktop's side of a program's window on the current X display: found by the process that
// made it, then hidden, minimised or closed the way a window manager tells a program.
class DesktopWindow {
public:
    DesktopWindow();
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    bool open() const;
    // Looks for the top-level window of the process; true once it has one.
    bool Find(pid_t pid);
    // Mapped and on the screen: shown by its program.
    bool Viewable();
    void Hide();
    // What a window manager announces when it iconifies a window.
    void Minimise();
    // The close button of the title bar.
    void Close();
    // Sends what was asked to the server.
    void Flush();

private:
    struct X;
    engine::Unique<X> x_;
};

}  // namespace testsupport
