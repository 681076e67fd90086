/*
 * Lets a holder adjust, kill or query a tween through a slot and serial instead of a pointer. Each
 * call looks the record up again, so once the tween has gone the setters and Kill do nothing and
 * the queries return false.
 */
#include "engine/tween/TweenHandle.h"

#include <cmath>

#include "engine/run/Runtime.h"
#include "engine/tween/TweenEngine.h"

namespace engine {

namespace {

// Uses lookups that create nothing, so a handle that outlives its runtime resolves to null.
TweenRecord* Resolve(const TweenHandle& handle) {
    Runtime* runtime = Runtime::CurrentOrNull();
    TweenEngine* tweens = runtime ? runtime->Find<TweenEngine>() : nullptr;
    return tweens ? tweens->Find(handle) : nullptr;
}

}  // namespace

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenRecord* r = Resolve(*this))
        r->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    TweenRecord* r = Resolve(*this);
    if (!r)
        return *this;
    // NaN needs its own test, as std::max would return it unchanged; negative delays become 0.
    if (std::isnan(seconds)) {
        Runtime::Current().log().Write(LogLevel::Warning,
                                       "Tween: the delay is not a number, using 0");
        seconds = 0;
    }
    r->delay = std::max(seconds, 0.0f);
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    if (TweenRecord* r = Resolve(*this)) {
        // A count of 0 plays once, and -5 is stored as -1, meaning endless.
        r->loops = count < 0 ? -1 : std::max(count, 1);
        r->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) {
    if (TweenRecord* r = Resolve(*this))
        r->unscaled = unscaledTime;
    return *this;
}

TweenHandle& TweenHandle::SetAutoKill(bool autoKill) {
    if (TweenRecord* r = Resolve(*this))
        r->autoKill = autoKill;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(Function<void()> fn) {
    if (TweenRecord* r = Resolve(*this))
        r->onComplete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::OnKill(Function<void()> fn) {
    if (TweenRecord* r = Resolve(*this))
        r->onKill = std::move(fn);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    Runtime* runtime = Runtime::CurrentOrNull();
    if (TweenEngine* tweens = runtime ? runtime->Find<TweenEngine>() : nullptr)
        tweens->Kill(*this, complete);
}

bool TweenHandle::IsActive() const {
    return Resolve(*this) != nullptr;
}

bool TweenHandle::IsComplete() const {
    const TweenRecord* r = Resolve(*this);
    // True only with auto-kill off: an auto-killed tween gives up its record on completing, so its
    // handle no longer resolves.
    return r && r->finished;
}

}  // namespace engine
