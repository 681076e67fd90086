#pragma once

#include <cstdint>

#include "engine/core/Function.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType {
    Restart,  // every loop runs from the start value to the end value
    Yoyo,     // every other loop runs back from the end value to the start value
};

// Names a pooled tween and sets it up in a chain:
//
//     Tween::LocalMoveY(t, 1.0f, 0.5f).SetEase(Ease::OutCirc).SetLoops(-1, LoopType::Yoyo);
//
// Once the tween is killed (or finished and auto-killed) its record goes back to the pool; a
// handle kept from before then does nothing, even after the record is reused.
class TweenHandle {
public:
    TweenHandle() = default;

    TweenHandle& SetEase(Ease ease);
    // Seconds before the tween starts; its start value is read when the delay is over.
    TweenHandle& SetDelay(float seconds);
    // count loops (0 and 1 both play once); a negative count loops until killed.
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    // true: counts unscaled time, so the tween runs on while the game time is slowed or stopped.
    TweenHandle& SetUpdate(bool unscaledTime);
    // Off: a finished tween stays at its end (IsComplete) until killed. On by default.
    TweenHandle& SetAutoKill(bool autoKill);
    // Called once when the tween ends by itself or is killed with complete; not when it is
    // killed without complete or its target goes away.
    TweenHandle& OnComplete(Function<void()> fn);
    // Runs once when the tween ends, completed or killed (see TweenRecord::onKill).
    TweenHandle& OnKill(Function<void()> fn);

    // Stops the tween where it stands, or with complete jumps to its end value (the end of all
    // loops; the end of one forward run for an endless loop) and calls on-complete.
    void Kill(bool complete = false);

    // Not yet killed: waiting out its delay, running, or finished without auto-kill.
    bool IsActive() const;
    bool IsComplete() const;
    explicit operator bool() const { return IsActive(); }

    friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

private:
    friend class TweenEngine;
    TweenHandle(std::uint32_t slot, std::uint64_t serial) : slot_(slot), serial_(serial) {}

    std::uint32_t slot_ = 0;
    std::uint64_t serial_ = 0;  // 0: no tween
};

}  // namespace engine
