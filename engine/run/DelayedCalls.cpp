/*
 * Keeps callbacks sorted by due time and runs the due ones from a hook in the Routines phase.
 * Schedule stamps each call with a due time, a tie-breaking order and a serial, and the serial is
 * all a handle holds. While Step walks calls_, new calls collect in added_ and cancelled ones are
 * only marked dead; afterwards Step erases the dead and merges the rest. The free functions at the
 * end forward to the current runtime's instance.
 */
#include "engine/run/DelayedCalls.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// Shared across the process, so a handle from one runtime does not match a call in another. It is
// incremented before use, which keeps 0 free for the empty handle.
std::atomic<std::uint64_t> gLastSerial{0};

// The watch is asked first because host is a raw pointer, to be dereferenced only while its
// lifetime is alive. A call without a host is never dropped this way.
bool HostGone(const Component* host, const Lifetime::Watch& life) {
    if (!host)
        return false;
    return !life.alive() || host->gameObject()->destroyed();
}

}  // namespace

DelayedCalls::DelayedCalls(Runtime& runtime) : runtime_(runtime) {
    // A storm of fusions schedules a sound's return per audio point and an effect's per burst;
    // room for all of them up front, so play never grows the lists.
    calls_.reserve(kPreparedCalls);
    added_.reserve(kPreparedCalls);
    // After the routines of the same phase.
    hook_ = runtime_.AddHook(
        FramePhase::Routines, [this] { Step(); }, 100);
}

DelayedCalls::~DelayedCalls() {
    // The hook's lambda captures this, so it must not outlive the object.
    runtime_.RemoveHook(hook_);
}

DelayedCalls& DelayedCalls::Instance() {
    return Runtime::Current().Get<DelayedCalls>();
}

InvokeHandle DelayedCalls::Invoke(const Component* host, Function<void()> fn, float seconds) {
    return Schedule(host, std::move(fn), seconds, -1);
}

InvokeHandle DelayedCalls::InvokeRepeating(const Component* host, Function<void()> fn, float delay,
                                           float interval) {
    // Written as a negation so that NaN is refused along with zero and negatives. A negative
    // interval would otherwise mean a call that runs once.
    if (!(interval > 0)) {
        runtime_.log().Write(LogLevel::Warning,
                             "InvokeRepeating: the interval must be a positive number of seconds, "
                             "nothing scheduled");
        return {};
    }
    return Schedule(host, std::move(fn), delay, interval);
}

InvokeHandle DelayedCalls::Schedule(const Component* host, Function<void()> fn, float delay,
                                    float interval) {
    if (!fn) {
        runtime_.log().Write(LogLevel::Warning, "Invoke: no function given, nothing scheduled");
        return {};
    }
    // A NaN due time has no place in the ordering by due time that Insert and Step rely on.
    if (std::isnan(delay)) {
        runtime_.log().Write(LogLevel::Warning, "Invoke: the delay is not a number, using 0");
        delay = 0;
    }
    const Time& time = runtime_.time();
    Call call;
    // A negative delay counts as 0. Such a call is due at once, but the frame stamp below still
    // holds it back until a later frame.
    call.due = time.time + std::max(delay, 0.0f);
    call.order = ++lastOrder_;
    call.serial = ++gLastSerial;
    call.frame = time.frameCount;
    call.interval = interval;
    call.host = host;
    if (host)
        call.hostLife = host->lifetime().watch();
    call.fn = std::move(fn);
    const InvokeHandle handle{call.serial};
    if (stepping_) {
        added_.push_back(std::move(call));
    } else {
        Insert(std::move(call));
    }
    return handle;
}

// Order numbers only grow, so a new call lands behind those already due at the same moment: with
// (2.0, 4) and (3.0, 5) in the list, (2.0, 6) goes between them.
void DelayedCalls::Insert(Call call) {
    auto pos =
        std::upper_bound(calls_.begin(), calls_.end(), call, [](const Call& a, const Call& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
    calls_.insert(pos, std::move(call));
}

DelayedCalls::Call* DelayedCalls::Find(std::uint64_t serial) {
    return const_cast<Call*>(std::as_const(*this).Find(serial));
}

const DelayedCalls::Call* DelayedCalls::Find(std::uint64_t serial) const {
    if (serial == 0)
        return nullptr;
    for (const Call& c : calls_)
        if (c.serial == serial && !c.dead)
            return &c;
    // Calls scheduled during the running step are still here, and can be queried or cancelled
    // before they are merged.
    for (const Call& c : added_)
        if (c.serial == serial && !c.dead)
            return &c;
    return nullptr;
}

void DelayedCalls::Cancel(InvokeHandle handle) {
    Call* call = Find(handle.serial);
    if (!call)
        return;
    call->dead = true;
    // During a step the entry has to stay in place, because Step holds a reference into calls_ and
    // erases the dead itself at the end. Outside a step added_ is empty, so sweeping calls_ is
    // enough.
    if (!stepping_)
        std::erase_if(calls_, [](const Call& c) { return c.dead; });
}

void DelayedCalls::CancelAll(const Component* host) {
    if (!host)
        return;
    for (Call& c : calls_)
        if (c.host == host)
            c.dead = true;
    for (Call& c : added_)
        if (c.host == host)
            c.dead = true;
    if (!stepping_)
        std::erase_if(calls_, [](const Call& c) { return c.dead; });
}

bool DelayedCalls::IsPending(InvokeHandle handle) const {
    return Find(handle.serial) != nullptr;
}

bool DelayedCalls::IsPending(const Component* host) const {
    if (!host)
        return false;
    auto pending = [host](const Call& c) { return !c.dead && c.host == host; };
    return std::any_of(calls_.begin(), calls_.end(), pending) ||
           std::any_of(added_.begin(), added_.end(), pending);
}

std::size_t DelayedCalls::count() const {
    auto live = [](const Call& c) { return !c.dead; };
    return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(), live) +
                                    std::count_if(added_.begin(), added_.end(), live));
}

void DelayedCalls::Step() {
    const Time& time = runtime_.time();
    const double now = time.time + kTimeSlack;
    const std::int64_t frame = time.frameCount;
    // Nothing is inserted into or erased from calls_ while it is walked: new calls wait in
    // added_, cancelled ones are only marked.
    stepping_ = true;
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        Call& call = calls_[i];
        // The list is sorted by due time, so nothing after the first call that is not yet due can
        // be due either.
        if (call.due > now)
            break;
        // Skips instead of stopping, since a call scheduled this frame may sort ahead of older
        // ones that are due.
        if (call.dead || call.frame >= frame)
            continue;
        if (HostGone(call.host, call.hostLife)) {
            call.dead = true;
            continue;
        }
        const bool once = call.interval < 0;
        if (once)
            call.dead = true;  // a cancel from inside the call is then a no-op
        try {
            call.fn();
        } catch (const std::exception& e) {
            runtime_.log().Write(LogLevel::Error,
                                 std::string("Delayed call dropped: it threw ") + e.what());
            call.dead = true;
        } catch (...) {
            runtime_.log().Write(LogLevel::Error, "Delayed call dropped: it threw an exception");
            call.dead = true;
        }
        // Still alive here means a repeating call that neither threw nor was cancelled from inside
        // its own function. The moved entry keeps its serial, so the caller's handle stays valid
        // across repeats.
        if (!call.dead) {
            Call next = std::move(call);
            call.dead = true;
            // Counted from the previous due time, not from now, so late frames cause no drift. Due
            // at 1.0 with interval 0.5 and run at 2.2, it becomes due at 1.5 and runs again next
            // frame, catching up one run per frame.
            next.due += next.interval;
            next.order = ++lastOrder_;
            next.frame = frame;
            added_.push_back(std::move(next));
        }
    }
    stepping_ = false;
    std::erase_if(calls_, [](const Call& c) { return c.dead; });
    // A call both scheduled and cancelled during the step never reaches calls_.
    for (Call& c : added_)
        if (!c.dead)
            Insert(std::move(c));
    added_.clear();
}

InvokeHandle Invoke(const Component* host, Function<void()> fn, float seconds) {
    return DelayedCalls::Instance().Invoke(host, std::move(fn), seconds);
}

InvokeHandle Invoke(Function<void()> fn, float seconds) {
    return DelayedCalls::Instance().Invoke(nullptr, std::move(fn), seconds);
}

InvokeHandle InvokeRepeating(const Component* host, Function<void()> fn, float delay,
                             float interval) {
    return DelayedCalls::Instance().InvokeRepeating(host, std::move(fn), delay, interval);
}

// Uses Find and tolerates a missing runtime or DelayedCalls, so cancelling late, as during
// shutdown, does nothing.
void CancelInvoke(InvokeHandle handle) {
    if (Runtime* runtime = Runtime::CurrentOrNull())
        if (DelayedCalls* calls = runtime->Find<DelayedCalls>())
            calls->Cancel(handle);
}

void CancelInvoke(const Component* host) {
    if (Runtime* runtime = Runtime::CurrentOrNull())
        if (DelayedCalls* calls = runtime->Find<DelayedCalls>())
            calls->CancelAll(host);
}

bool IsInvoking(InvokeHandle handle) {
    Runtime* runtime = Runtime::CurrentOrNull();
    DelayedCalls* calls = runtime ? runtime->Find<DelayedCalls>() : nullptr;
    return calls && calls->IsPending(handle);
}

bool IsInvoking(const Component* host) {
    Runtime* runtime = Runtime::CurrentOrNull();
    DelayedCalls* calls = runtime ? runtime->Find<DelayedCalls>() : nullptr;
    return calls && calls->IsPending(host);
}

}  // namespace engine
