/*
 * Acts on another program's window through an X connection of its own. The constructor connects,
 * Find stores the window that carries the wanted process id, and the later calls work on that
 * stored window. So open() must be true before Find, and Find must have succeeded before the rest.
 * Xlib may hold requests back in a buffer until Flush sends them.
 */
#include "tests/app/DesktopWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace testsupport {

namespace {

// Windows come and go as programs start and end: one gone between a look and a question about
// it is no failure of the test.
int IgnoreError(Display*, XErrorEvent*) {
    // Xlib's default handler would print the error and end the test process; the return value is
    // ignored.
    return 0;
}

}  // namespace

struct DesktopWindow::X {
    Display* display = nullptr;
    Window window = 0;
};

DesktopWindow::DesktopWindow() : x_(engine::MakeUnique<X>()) {
    // The handler belongs to the whole process, not to this connection, and stays set after the
    // object is gone.
    XSetErrorHandler(IgnoreError);
    x_->display = XOpenDisplay(nullptr);
}

DesktopWindow::~DesktopWindow() {
    if (x_->display)
        XCloseDisplay(x_->display);
}

bool DesktopWindow::open() const {
    return x_->display != nullptr;
}

bool DesktopWindow::Find(pid_t pid) {
    Display* d = x_->display;
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return false;
    // Looks at direct children of the root only, and stops at the first match.
    for (unsigned i = 0; i < count && !x_->window; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* value = nullptr;
        // A property of format 32 comes as longs, whatever the size of a long.
        if (XGetWindowProperty(d, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                               &items, &after, &value) == Success &&
            value && items == 1 && static_cast<pid_t>(*reinterpret_cast<long*>(value)) == pid)
            x_->window = children[i];
        if (value)
            XFree(value);
    }
    if (children)
        XFree(children);
    return x_->window != 0;
}

bool DesktopWindow::Viewable() {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(x_->display, x_->window, &attributes) &&
           attributes.map_state == IsViewable;
}

void DesktopWindow::Hide() {
    XUnmapWindow(x_->display, x_->window);
}

void DesktopWindow::Minimise() {
    Display* d = x_->display;
    Atom hidden = XInternAtom(d, "_NET_WM_STATE_HIDDEN", False);
    // Format 32 data is read as an array of longs, which is the size of an Atom.
    XChangeProperty(d, x_->window, XInternAtom(d, "_NET_WM_STATE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&hidden), 1);
}

void DesktopWindow::Close() {
    Display* d = x_->display;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = x_->window;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server sends the event to the client that created the window.
    XSendEvent(d, x_->window, False, NoEventMask, &e);
}

void DesktopWindow::Flush() {
    // Waits until the server has handled the requests, so their effect is in place on return;
    // False keeps queued events.
    XSync(x_->display, False);
}

}  // namespace testsupport
