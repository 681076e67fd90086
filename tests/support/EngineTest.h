#pragma once

#include <gtest/gtest.h>

#include "engine/core/Function.h"
#include "engine/core/Unique.h"
#include "engine/run/Runtime.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/TempDir.h"

namespace testsupport {

// A fresh runtime per test with the build's asset tree, a temporary data folder (the runtime's
// data folder, kept across Restart), an English system locale, the log captured, and helpers to
// step the headless frame loop.
class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    engine::Runtime& runtime() { return *runtime_; }
    engine::Log& log() { return runtime_->log(); }
    platform::HeadlessPlatform& headless() { return *headless_; }
    const std::filesystem::path& dataDir() const { return dataDir_.path(); }

    // Runs n frames of 1/60 s.
    void StepFrames(int n);
    // Runs frames until the condition holds; false if it did not within maxFrames.
    bool RunUntil(const engine::Function<bool()>& condition, int maxFrames = 600);
    // Game seconds as whole frames.
    void StepSeconds(double seconds);

    // Builds the runtime again (a fresh start of the program on the same data folder).
    void Restart();

private:
    void Make();

    TempDir dataDir_;
    engine::Unique<engine::Runtime> runtime_;
    engine::Unique<platform::HeadlessPlatform> headless_;
};

}  // namespace testsupport
