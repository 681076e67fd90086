#pragma once

#include <array>
#include <functional>

#include "engine/core/Subscription.h"
#include "engine/run/Runtime.h"

class SphereBase;

// The built-in player of --bot. It plays through the touch list a person's finger fills: for
// each waiting sphere it picks a column, presses in the middle of the screen, drags until the
// sphere hangs over the column and lifts the finger. It aims for a fusion — the topmost sphere
// of a column carrying the waiting sphere's number — and otherwise for the lowest column. It
// stops for good when the round is lost or play stays stopped for a while (a panel no one
// answers), and then calls onFinished once.
class AutoPlayer {
public:
    static constexpr int kFinger = 0;
    // How long play may stay stopped (no live flag, or no waiting sphere) before the bot gives up.
    static constexpr float kGiveUpSeconds = 10;

    explicit AutoPlayer(engine::Runtime& runtime);
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;
    ~AutoPlayer();

    bool finished() const { return state_ == State::Done; }
    std::function<void()> onFinished;

    // The x the bot would drop a sphere at now (exposed for tests).
    float ChooseTarget(const SphereBase& waiting) const;

private:
    enum class State { Waiting, Settling, Aiming, Released, Done };

    void Step();
    void Aim(const SphereBase& waiting);
    void Finish();
    bool Excluded(float x) const;

    engine::Runtime& runtime_;
    engine::Runtime::HookId hook_ = 0;
    engine::Subscription lost_;
    State state_ = State::Waiting;
    const SphereBase* aimed_ = nullptr;
    float target_ = 0;
    float stateSeconds_ = 0;
    float stoppedSeconds_ = 0;
    int aimFrames_ = 0;
    // Columns where the release test refused this waiting sphere.
    std::array<float, 8> refused_{};
    int refusedCount_ = 0;
};
