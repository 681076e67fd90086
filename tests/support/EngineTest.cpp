/*
 * Builds and tears down the runtime and headless platform that each test runs on. Make serves both
 * the constructor and Restart, and the stepping helpers all advance the same headless loop.
 */
#include "tests/support/EngineTest.h"

#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/device/DataFolder.h"
#include "engine/device/Environment.h"

namespace testsupport {

EngineTest::EngineTest() {
    Make();
}

EngineTest::~EngineTest() {
    // The platform was built on a reference to the runtime, so it has to go first.
    headless_.reset();
    runtime_.reset();
}

void EngineTest::Make() {
    headless_.reset();
    runtime_.reset();
    runtime_ = engine::MakeUnique<engine::Runtime>();
    runtime_->log().StartCapture();
    engine::Resources::Instance().SetRoot(ORBFUSE_TEST_ASSETS);
    engine::DataFolder::Instance().SetPath(dataDir_.path());
    // The same system language on every machine; a test that needs another sets it.
    auto& env = engine::Environment::Instance();
    env.Unset("LC_ALL");
    env.Unset("LC_MESSAGES");
    env.Set("LANG", "en_US.UTF-8");
    headless_ = engine::MakeUnique<platform::HeadlessPlatform>(*runtime_);
}

void EngineTest::Restart() {
    Make();
}

void EngineTest::StepFrames(int n) {
    for (int i = 0; i < n; ++i)
        headless_->Step();
}

bool EngineTest::RunUntil(const engine::Function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition())
            return true;
        headless_->Step();
    }
    // Looks once more, as the last step may have met the condition.
    return condition();
}

void EngineTest::StepSeconds(double seconds) {
    // Rounds up to whole frames: 0.11 s is 6.6 frames and runs 7. The small subtraction keeps a
    // quotient a hair above 120 from becoming 121.
    StepFrames(
        static_cast<int>(std::ceil(seconds / platform::HeadlessPlatform::kFrameSeconds - 1e-6)));
}

}  // namespace testsupport
