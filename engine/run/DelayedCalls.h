#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Function.h"
#include "engine/core/Lifetime.h"
#include "engine/run/Runtime.h"

namespace engine {

class Component;

// Names a scheduled call; harmless once the call has run or was cancelled.
struct InvokeHandle {
    std::uint64_t serial = 0;  // 0: no call
    explicit operator bool() const { return serial != 0; }
    friend bool operator==(const InvokeHandle&, const InvokeHandle&) = default;
};

// Calls scheduled after a number of seconds of scaled game time. They run in
// FramePhase::Routines (after the routines) in order of due time, calls due at the same time in
// the order they were scheduled, and never in the frame that scheduled them. A call with a host
// is dropped when the host is destroyed; deactivating the host does not cancel it.
class DelayedCalls {
public:
    explicit DelayedCalls(Runtime& runtime);
    DelayedCalls(const DelayedCalls&) = delete;
    DelayedCalls& operator=(const DelayedCalls&) = delete;
    ~DelayedCalls();

    static DelayedCalls& Instance();

    // Calls pending at once that come without allocating.
    static constexpr std::size_t kPreparedCalls = 128;

    InvokeHandle Invoke(const Component* host, Function<void()> fn, float seconds);
    // First after delay seconds, then every interval seconds, at most once per frame.
    InvokeHandle InvokeRepeating(const Component* host, Function<void()> fn, float delay,
                                 float interval);
    void Cancel(InvokeHandle handle);
    void CancelAll(const Component* host);
    bool IsPending(InvokeHandle handle) const;
    bool IsPending(const Component* host) const;
    std::size_t count() const;

private:
    struct Call {
        double due = 0;
        std::uint64_t order = 0;  // ties of due time run in this order
        std::uint64_t serial = 0;
        std::int64_t frame = 0;  // the frame that scheduled it
        float interval = -1;     // negative: runs once
        const Component* host = nullptr;
        Lifetime::Watch hostLife;
        Function<void()> fn;
        bool dead = false;
    };

    InvokeHandle Schedule(const Component* host, Function<void()> fn, float delay, float interval);
    void Insert(Call call);
    void Step();
    Call* Find(std::uint64_t serial);
    const Call* Find(std::uint64_t serial) const;

    Runtime& runtime_;
    Runtime::HookId hook_ = 0;
    std::vector<Call> calls_;  // sorted by (due, order)
    std::vector<Call> added_;  // scheduled while the step runs; merged after it
    std::uint64_t lastOrder_ = 0;
    bool stepping_ = false;
};

// Shorthands on the current runtime's DelayedCalls.
InvokeHandle Invoke(const Component* host, Function<void()> fn, float seconds);
InvokeHandle Invoke(Function<void()> fn, float seconds);
InvokeHandle InvokeRepeating(const Component* host, Function<void()> fn, float delay,
                             float interval);
void CancelInvoke(InvokeHandle handle);
void CancelInvoke(const Component* host);
bool IsInvoking(InvokeHandle handle);
bool IsInvoking(const Component* host);

}  // namespace engine
