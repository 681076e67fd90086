#include "tests/support/XvfbDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

// Sanitizer builds: a process that opens windows runs without LeakSanitizer. Mesa's software
// driver keeps thread-local storage that LeakSanitizer's exit scan sometimes misreads and
// crashes on, which would make the suite fail at random; and the graphics, font and bus
// libraries keep process-lifetime allocations it reports as leaks. AddressSanitizer and
// UndefinedBehaviorSanitizer still check every such test; the other suites keep leak checking.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
#endif

namespace testsupport {

namespace {

pid_t gServer = 0;

void StopServer() {
    if (gServer > 0) {
        kill(gServer, SIGTERM);
        waitpid(gServer, nullptr, 0);
        gServer = 0;
    }
}

std::string FindXvfb() {
    const char* path = std::getenv("PATH");
    std::string_view rest = path && *path ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string dir(rest.substr(0, colon));
        const std::string candidate = (dir.empty() ? "." : dir) + "/Xvfb";
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    return {};
}

// Starts a server on a display it picks; its pid, or 0 with the reason.
pid_t Launch(const std::string& xvfb, std::string& display, std::string& reason) {
    int fds[2];
    if (pipe(fds) != 0) {
        reason = "cannot make a pipe for Xvfb";
        return 0;
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        reason = "cannot start Xvfb (fork failed)";
        return 0;
    }
    if (pid == 0) {
        // The server dies with the test, even when the test crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        close(fds[0]);
        const int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, STDIN_FILENO);
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        const std::string fd = std::to_string(fds[1]);
        execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1920x24",
              "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // Xvfb writes the display number it chose once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    for (;;) {
        if (poll(&p, 1, 15000) <= 0)
            break;
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        reason = "Xvfb (" + xvfb + ") did not start";
        return 0;
    }
    display = ":" + number;
    return pid;
}

const char* const kNotInstalled =
    "Xvfb is not installed, so the tests that draw are skipped (apt-get install xvfb, or run "
    "scripts/install-deps.sh)";

XvfbDisplay::State Start(std::string& reason) {
    const std::string xvfb = FindXvfb();
    if (xvfb.empty()) {
        reason = kNotInstalled;
        return XvfbDisplay::State::NotInstalled;
    }
    std::string display;
    gServer = Launch(xvfb, display, reason);
    if (gServer == 0)
        return XvfbDisplay::State::Failed;
    std::atexit(StopServer);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("WAYLAND_DISPLAY");
    return XvfbDisplay::State::Ready;
}

}  // namespace

XvfbDisplay::State XvfbDisplay::Ensure(std::string& reason) {
    static std::string firstReason;
    static const State state = Start(firstReason);
    reason = firstReason;
    return state;
}

pid_t XvfbDisplay::StartAnother(std::string& display, std::string& reason) {
    const std::string xvfb = FindXvfb();
    if (xvfb.empty()) {
        reason = kNotInstalled;
        return 0;
    }
    return Launch(xvfb, display, reason);
}

}  // namespace testsupport
