#include "platform/headless/HeadlessPlatform.h"

#include "engine/audio/AudioSystem.h"
#include "engine/run/Runtime.h"
#include "platform/headless/NullAudio.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebMainLoop.h"
#include "platform/web/WebStorage.h"
#endif

namespace platform {

HeadlessPlatform::HeadlessPlatform(engine::Runtime& runtime) : runtime_(runtime) {
    engine::Time& time = runtime_.time();
    time.wallClock = [&time] { return time.unscaledTime; };
    time.startWall = 0;
    // Nothing is heard without a device; what would have sounded is recorded instead.
    auto& audio = runtime_.Get<engine::AudioSystem>();
    if (!audio.backend())
        audio.SetBackend(std::make_unique<NullAudio>(runtime_));
}

void HeadlessPlatform::Step() {
    runtime_.RunFrame(kFrameSeconds);
    ++frames_;
    if (afterFrame)
        afterFrame(frames_);
}

int HeadlessPlatform::RunThen(std::int64_t maxFrames, std::function<int(std::int64_t)> done) {
#ifdef __EMSCRIPTEN__
    const std::int64_t start = frames_;
    web::WebMainLoop::Run(
        [this, start, maxFrames] {
            if (runtime_.quitRequested() || (maxFrames >= 0 && frames_ - start >= maxFrames))
                return false;
            Step();
            return true;
        },
        [this, start, done = std::move(done)] {
            runtime_.Quit();
            web::WebStorage::ExitWhenSynced(done(frames_ - start));
        },
        web::WebMainLoop::Pace::Flat);
#else
    return done(Run(maxFrames));
#endif
}

std::int64_t HeadlessPlatform::Run(std::int64_t maxFrames) {
    const std::int64_t start = frames_;
    while (!runtime_.quitRequested() && (maxFrames < 0 || frames_ - start < maxFrames))
        Step();
    runtime_.Quit();
    return frames_ - start;
}

}  // namespace platform
