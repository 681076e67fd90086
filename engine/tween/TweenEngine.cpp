/*
 * Runs the tweens of a runtime, from pooled record to last callback. Once per frame the hook calls
 * Step, which walks the active entries in creation order, drops tweens whose target has gone and
 * advances the rest; Advance reads the start values once the delay is over, then applies an eased
 * value or completes the tween. Callbacks, getters and setters may start or kill tweens at any
 * point, so records are recognised by slot plus serial, and a record is released before its
 * completion or kill callback runs.
 */
#include "engine/tween/TweenEngine.h"

#include <atomic>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Not clamped, so the overshoot of Back and Elastic passes beyond the end values.
Vector3 Mix(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}

}  // namespace

TweenEngine::TweenEngine(Runtime& runtime) : runtime_(runtime) {
    // Enough for a busy board's pops, spins and panel fades, made before play begins.
    records_.Reserve(kPreparedTweens);
    active_.reserve(kPreparedTweens);
    // The hook captures this, so the destructor has to remove it before the engine goes.
    hook_ = runtime_.AddHook(FramePhase::Tweens, [this] { Step(); });
}

TweenEngine::~TweenEngine() {
    runtime_.RemoveHook(hook_);
}

TweenEngine& TweenEngine::Instance() {
    return Runtime::Current().Get<TweenEngine>();
}

TweenRecord& TweenEngine::Create(TweenProperty property, Transform* transform,
                                 const Component* component, const GameObject* object,
                                 float duration, TweenHandle& handle) {
    TweenRecord& r = records_.Acquire();
    const std::uint32_t slot = r.slot;
    r.property = property;
    r.transform = transform;
    r.component = component;
    // A component's object is filled in too, so a kill by object also reaches tweens made on its
    // components.
    r.object = component ? component->gameObject() : object;
    r.tracked = component || r.object;
    if (component) {
        r.life = component->lifetime().watch();
    } else if (r.object) {
        r.life = r.object->lifetime().watch();
    }
    // Written as a negation so that NaN, which fails every comparison, is caught along with
    // negative durations.
    if (!(duration >= 0)) {
        runtime_.log().Write(LogLevel::Warning,
                             "Tween: the duration must be zero or more seconds, using 0");
        duration = 0;
    }
    r.duration = duration;
    r.createdFrame = runtime_.time().frameCount;
    // The serial is stored beside the slot because the slot may be reused before Step clears the
    // old entry away.
    active_.push_back({slot, r.serial});
    handle = TweenHandle(slot, r.serial);
    return r;
}

TweenRecord* TweenEngine::Find(TweenHandle handle) {
    return records_.Find(handle.slot_, handle.serial_);
}

bool TweenEngine::TargetGone(const TweenRecord& r) const {
    if (!r.tracked)
        return false;
    // The watch is asked first: once it is dead the object pointer may dangle and must not be
    // read.
    return !r.life.alive() || r.object->destroyed();
}

// The callback is moved out and the target checked while the record still holds its data. The
// callback runs last, when a tween it starts may already take over the same slot, so callers must
// not treat r as their tween afterwards.
void TweenEngine::Release(TweenRecord& r) {
    Function<void()> callback = std::move(r.onKill);
    const bool targetGone = TargetGone(r);
    records_.Release(r);
    if (!targetGone)
        RunKillCallback(callback);
}

void TweenEngine::RunKillCallback(Function<void()>& callback) {
    if (!callback)
        return;
    try {
        callback();
    } catch (...) {
        Report("an on-kill callback");
    }
}

// Call this only from inside a catch block: the bare throw re-raises the exception being handled
// to get at its message, and with none in flight it would terminate the program.
void TweenEngine::Report(const char* what) {
    std::string text = "Tween stopped: ";
    try {
        throw;
    } catch (const std::exception& e) {
        text += what;
        text += " threw ";
        text += e.what();
    } catch (...) {
        text += what;
        text += " threw an exception";
    }
    runtime_.log().Write(LogLevel::Error, text);
}

// Reads the start in the form Apply will need: Euler angles for FullTurn, a quaternion for
// Shortest. The started flag is set last, so a getter that throws leaves it false.
void TweenEngine::CaptureStart(TweenRecord& r) {
    switch (r.property) {
        case TweenProperty::Position:
            r.from = r.transform->position();
            break;
        case TweenProperty::LocalPosition:
            r.from = r.transform->localPosition();
            break;
        case TweenProperty::LocalAxis:
            r.fromValue = r.transform->localPosition()[r.axis];
            break;
        case TweenProperty::Rotation:
            if (r.rotateMode == RotateMode::FullTurn) {
                r.from = r.transform->eulerAngles();
            } else {
                r.fromRotation = r.transform->rotation();
            }
            break;
        case TweenProperty::LocalRotation:
            if (r.rotateMode == RotateMode::FullTurn) {
                r.from = r.transform->localEulerAngles();
            } else {
                r.fromRotation = r.transform->localRotation();
            }
            break;
        case TweenProperty::LocalScale:
            r.from = r.transform->localScale();
            break;
        case TweenProperty::Float:
            r.fromValue = r.getter();
            break;
    }
    r.started = true;
}

void TweenEngine::Apply(TweenRecord& r, float t) {
    switch (r.property) {
        case TweenProperty::Position:
            r.transform->SetPosition(Mix(r.from, r.to, t));
            break;
        case TweenProperty::LocalPosition:
            r.transform->SetLocalPosition(Mix(r.from, r.to, t));
            break;
        case TweenProperty::LocalAxis: {
            // The position is read afresh and one component replaced, so tweens on x and y of the
            // same transform can run together without undoing each other.
            Vector3 p = r.transform->localPosition();
            p[r.axis] = Lerp(r.fromValue, r.toValue, t);
            r.transform->SetLocalPosition(p);
            break;
        }
        case TweenProperty::Rotation:
        case TweenProperty::LocalRotation: {
            const Quaternion q = r.rotateMode == RotateMode::FullTurn
                                     ? QuaternionFromEuler(Mix(r.from, r.to, t))
                                     : glm::slerp(r.fromRotation.get(), r.toRotation.get(), t);
            if (r.property == TweenProperty::Rotation) {
                r.transform->SetRotation(q);
            } else {
                r.transform->SetLocalRotation(q);
            }
            break;
        }
        case TweenProperty::LocalScale:
            r.transform->SetLocalScale(Mix(r.from, r.to, t));
            break;
        case TweenProperty::Float:
            r.setter(Lerp(r.fromValue, r.toValue, t));
            break;
    }
}

void TweenEngine::ApplyEnd(TweenRecord& r, bool atStart) {
    // Exact values, not the curve's last sample: the game compares them.
    switch (r.property) {
        case TweenProperty::Position:
            r.transform->SetPosition(atStart ? r.from : r.to);
            break;
        case TweenProperty::LocalPosition:
            r.transform->SetLocalPosition(atStart ? r.from : r.to);
            break;
        case TweenProperty::LocalAxis: {
            Vector3 p = r.transform->localPosition();
            p[r.axis] = atStart ? r.fromValue : r.toValue;
            r.transform->SetLocalPosition(p);
            break;
        }
        case TweenProperty::Rotation:
        case TweenProperty::LocalRotation: {
            Quaternion q;
            if (r.rotateMode == RotateMode::FullTurn) {
                q = QuaternionFromEuler(atStart ? r.from : r.to);
            } else {
                q = atStart ? r.fromRotation.get() : r.toRotation.get();
            }
            if (r.property == TweenProperty::Rotation) {
                r.transform->SetRotation(q);
            } else {
                r.transform->SetLocalRotation(q);
            }
            break;
        }
        case TweenProperty::LocalScale:
            r.transform->SetLocalScale(atStart ? r.from : r.to);
            break;
        case TweenProperty::Float:
            r.setter(atStart ? r.fromValue : r.toValue);
            break;
    }
}

// Order matters here: the end value is applied, the callbacks are moved out, the record is
// released, and only then do the callbacks run. A Yoyo tween with 2 loops ends on its start value,
// one with 3 loops on its end value. The start is captured first if needed, since a kill with
// completion can arrive before the first move.
void TweenEngine::Complete(TweenRecord& r) {
    if (!r.started)
        CaptureStart(r);
    // An even number of yoyo loops comes back to where it started.
    ApplyEnd(r, r.loopType == LoopType::Yoyo && r.loops > 0 && r.loops % 2 == 0);
    Function<void()> callback = std::move(r.onComplete);
    r.onComplete = nullptr;
    // The kill callback follows the completion callback.
    Function<void()> killed;
    if (r.autoKill) {
        // Taking onKill out beforehand makes Release find it empty; otherwise it would run ahead
        // of the completion callback. Without auto-kill it stays in the record for the later kill.
        killed = std::move(r.onKill);
        r.onKill = nullptr;
        Release(r);
    } else {
        r.finished = true;
    }
    if (callback) {
        try {
            callback();
        } catch (...) {
            Report("an on-complete callback");
        }
    }
    RunKillCallback(killed);
}

void TweenEngine::Advance(TweenRecord& r) {
    if (r.elapsed + kTimeSlack < r.delay)
        return;
    if (!r.started)
        CaptureStart(r);
    const double active = std::max(0.0, r.elapsed - r.delay);
    const double d = r.duration;
    // With a delay of 0.5, a duration of 2 and 3 loops, the end comes when elapsed reaches 6.5,
    // less the slack. A zero duration completes at once even when endless, which also keeps it out
    // of the division below.
    if (d <= 0 || (r.loops > 0 && active + kTimeSlack >= d * r.loops)) {
        Complete(r);
        return;
    }
    const double position = active / d;
    const double loop = std::floor(position);
    const double within = position - loop;
    // Loops count from 0 and odd ones run back. With a duration of 2 and 2.5 seconds active,
    // position is 1.25, loop 1 and within 0.25, so the curve is sampled at 0.75.
    const bool backwards = r.loopType == LoopType::Yoyo && static_cast<std::int64_t>(loop) % 2 == 1;
    Apply(r, EaseValue(r.ease, static_cast<float>(backwards ? 1 - within : within)));
}

void TweenEngine::Step() {
    const Time& time = runtime_.time();
    const std::int64_t frame = time.frameCount;
    // Tweens made during this step (in on-complete callbacks) first move in the next frame.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The entry is copied and the list indexed because a callback may add tweens and
        // reallocate the vector. The record reference is used again after callbacks, so the pool
        // must not move its records as it grows.
        const Entry e = active_[i];
        TweenRecord& r = records_[e.slot];
        // A different serial means this tween was killed earlier and its slot freed or reused.
        if (r.serial != e.serial)
            continue;
        if (TargetGone(r)) {
            Release(r);
            continue;
        }
        if (r.createdFrame >= frame || r.finished)
            continue;
        r.elapsed += r.unscaled ? time.unscaledDeltaTime : time.deltaTime;
        try {
            Advance(r);
        } catch (...) {
            Report("a value getter or setter");
            // The getter or setter may have killed its own tween before throwing, so release only
            // if the record is still the same one.
            if (r.serial == e.serial)
                Release(r);
        }
    }
    // Erasing waits until the loop is over so that its indices stay valid; the remaining entries
    // keep their creation order.
    std::erase_if(active_, [this](const Entry& e) { return !records_.Holds(e.slot, e.serial); });
}

void TweenEngine::Kill(TweenHandle handle, bool complete) {
    TweenRecord* r = Find(handle);
    if (!r)
        return;
    // Completing is skipped for a finished tween, already at its end, and for a target that can no
    // longer be written to.
    if (!complete || r->finished || TargetGone(*r)) {
        Release(*r);
        return;
    }
    r->autoKill = true;  // a kill always ends it, whatever auto-kill says
    try {
        Complete(*r);
    } catch (...) {
        Report("a value getter or setter");
        // If the value could not be applied, Complete never reached its release, so the tween is
        // ended here and its on-kill callback still runs.
        if (r->serial == handle.serial_)
            Release(*r);
    }
}

template <class Match>
int TweenEngine::KillWhere(Match match, bool complete) {
    int killed = 0;
    // Kills may run callbacks that start tweens; slots made meanwhile are new and not matched.
    const std::size_t count = records_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenRecord& r = records_[i];
        // A dead watch means the pointer compared may name a new object at the same address.
        if (r.serial && r.life.alive() && match(r)) {
            Kill(TweenHandle(r.slot, r.serial), complete);
            ++killed;
        }
    }
    return killed;
}

int TweenEngine::KillAll(const GameObject* object, bool complete) {
    // Null is turned away because it would match the records that have no owner.
    if (!object)
        return 0;
    return KillWhere([object](const TweenRecord& r) { return r.object == object; }, complete);
}

int TweenEngine::KillAll(const Transform* transform, bool complete) {
    if (!transform)
        return 0;
    return KillWhere([transform](const TweenRecord& r) { return r.transform == transform; },
                     complete);
}

int TweenEngine::KillAll(const Component* component, bool complete) {
    // Transform tweens hold a null component, so a null argument must not reach the comparison.
    if (!component)
        return 0;
    return KillWhere([component](const TweenRecord& r) { return r.component == component; },
                     complete);
}

}  // namespace engine
