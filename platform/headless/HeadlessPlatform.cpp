#include "platform/headless/HeadlessPlatform.h"

#include <signal.h>

#include <csignal>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Unique.h"
#include "engine/run/Runtime.h"
#include "platform/headless/NullAudio.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebMainLoop.h"
#endif

namespace platform {

namespace {

volatile std::sig_atomic_t stopAsked = 0;

void AskToStop(int) {
    stopAsked = 1;
}

// While a headless run is on, an interrupt or a termination ends it as the window's close does:
// through the quit path, so the board is saved and the summary written. Only the first: the
// handler goes back to the default at once, and a second signal stops the program dead.
class StopSignals {
public:
    StopSignals() {
        stopAsked = 0;
        struct sigaction action {};
        action.sa_handler = AskToStop;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_RESTART;
        Catch(SIGINT, action, oldInt_);
        Catch(SIGTERM, action, oldTerm_);
    }
    ~StopSignals() {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGTERM, &oldTerm_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    bool asked() const { return stopAsked != 0; }

private:
    // A signal the program was started with ignored (a background job's interrupt, nohup) stays
    // ignored.
    static void Catch(int signal, const struct sigaction& action, struct sigaction& old) {
        sigaction(signal, nullptr, &old);
        if (old.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }

    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

}  // namespace

HeadlessPlatform::HeadlessPlatform(engine::Runtime& runtime) : runtime_(runtime) {
    engine::Time& time = runtime_.time();
    time.wallClock = [&time] { return time.unscaledTime; };
    time.startWall = 0;
    // Nothing is heard without a device; what would have sounded is recorded instead.
    auto& audio = runtime_.Get<engine::AudioSystem>();
    if (!audio.backend())
        audio.SetBackend(engine::MakeUnique<NullAudio>(runtime_));
}

void HeadlessPlatform::Step() {
    runtime_.RunFrame(kFrameSeconds);
    ++frames_;
    if (afterFrame)
        afterFrame(frames_);
}

int HeadlessPlatform::RunThen(std::int64_t maxFrames, engine::Function<int(std::int64_t)> done) {
#ifdef __EMSCRIPTEN__
    web::WebMainLoop::RunGame(runtime_, frames_, maxFrames, [this] { Step(); }, std::move(done),
                              web::WebMainLoop::Pace::Flat);
#else
    return done(Run(maxFrames));
#endif
}

std::int64_t HeadlessPlatform::Run(std::int64_t maxFrames) {
    const std::int64_t start = frames_;
    const StopSignals signals;
    while (!runtime_.quitRequested() && (maxFrames < 0 || frames_ - start < maxFrames)) {
        // Not before the first frame: the game puts its saved board back in it, and a quit
        // before that would store the still empty tray over it.
        if (signals.asked() && frames_ > 0) {
            runtime_.RequestQuit();
            break;
        }
        Step();
    }
    runtime_.Quit();
    return frames_ - start;
}

}  // namespace platform
