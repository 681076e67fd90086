/*
 * Drives the engine runtime at a constant frame length and counts the frames. The constructor sets
 * up clock and audio; after that either Run loops over Step or the caller steps by hand.
 */
#include "platform/headless/HeadlessPlatform.h"

#include "engine/audio/AudioSystem.h"
#include "engine/run/Runtime.h"
#include "platform/headless/NullAudio.h"

namespace platform {

HeadlessPlatform::HeadlessPlatform(engine::Runtime& runtime) : runtime_(runtime) {
    engine::Time& time = runtime_.time();
    // Holds a reference to the runtime's Time, so the runtime must outlive this clock.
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

std::int64_t HeadlessPlatform::Run(std::int64_t maxFrames) {
    // The limit counts from here: after five single Steps, Run(10) stops at frame 15 and returns
    // 10.
    const std::int64_t start = frames_;
    while (!runtime_.quitRequested() && (maxFrames < 0 || frames_ - start < maxFrames))
        Step();
    runtime_.Quit();
    return frames_ - start;
}

}  // namespace platform
