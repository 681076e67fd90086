#include "platform/headless/HeadlessPlatform.h"

#include "engine/run/Runtime.h"

namespace platform {

HeadlessPlatform::HeadlessPlatform(engine::Runtime& runtime) : runtime_(runtime) {
    engine::Time& time = runtime_.time();
    time.wallClock = [&time] { return time.unscaledTime; };
    time.startWall = 0;
}

void HeadlessPlatform::Step() {
    runtime_.RunFrame(kFrameSeconds);
    ++frames_;
    if (afterFrame) afterFrame(frames_);
}

std::int64_t HeadlessPlatform::Run(std::int64_t maxFrames) {
    const std::int64_t start = frames_;
    while (!runtime_.quitRequested() && (maxFrames < 0 || frames_ - start < maxFrames)) Step();
    runtime_.Quit();
    return frames_ - start;
}

}  // namespace platform
