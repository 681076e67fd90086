#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/run/Coroutine.h"
#include "engine/run/FramePool.h"

namespace engine {

class Component;
struct RoutineTask;

// A routine: a C++20 coroutine hosted by a component, which waits between frames with
//
//     co_await engine::WaitSeconds(0.5f);           // scaled game time
//     co_await engine::WaitRealSeconds(0.5f);       // unscaled time
//     co_await engine::NextFrame();
//     co_await engine::WaitUntil([&] { return ready; });
//     co_await OtherRoutine();                      // runs the other one to its end first
//
// and is started with StartRoutine(host, Routine()). Nothing runs until it is started or awaited;
// a Routine that is never started frees its frame when it goes out of scope.
//
// The frame outlives the call that made it: take parameters by value (pointers are fine while
// what they point at lives), and write routines as functions or member functions; a lambda
// routine must not capture, since its captures die with the lambda object, not with the frame.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        coro::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;  // the started routine this frame runs for
        Handle continuation;          // the routine awaiting this one, if any
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        // Frames come from the frame pool, so routines started during play do not allocate.
        static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            FramePool::Free(frame, size);
        }
    };

    // Awaiting a routine runs it at once inside the awaiting one; an exception it lets out
    // comes out of the co_await.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        coro::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_)
                handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_)
            handle_.destroy();
    }

    // False for a default-made or moved-from Routine.
    bool valid() const { return static_cast<bool>(handle_); }

    NestedAwaiter operator co_await() && noexcept { return {handle_}; }

private:
    friend class RoutineRunner;
    explicit Routine(Handle h) : handle_(h) {}
    Handle Release() { return std::exchange(handle_, {}); }

    Handle handle_;
};

// Resumes on the first frame after at least this many seconds of scaled game time have passed
// (at the earliest on the next frame, so WaitSeconds(0) waits one frame).
struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
    float seconds;
};

// As WaitSeconds, but counts unscaled time: it goes on while the game time is slowed or stopped.
struct WaitRealSeconds {
    explicit WaitRealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
    float seconds;
};

// Resumes in the next frame's routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

namespace detail {
void SuspendUntil(Routine::Handle h, bool (*check)(void*), void* context);
}

// Goes on at once if the condition already holds, else asks it once per frame in the routine
// step and resumes on the first frame it holds. The condition is kept in the routine, so a lambda
// capturing locals by reference is fine.
template <class Predicate>
class WaitUntil {
public:
    explicit WaitUntil(Predicate predicate) : predicate_(std::move(predicate)) {}
    bool await_ready() { return static_cast<bool>(predicate_()); }
    void await_suspend(Routine::Handle h) { detail::SuspendUntil(h, &Check, this); }
    void await_resume() const noexcept {}

private:
    static bool Check(void* self) {
        return static_cast<bool>(static_cast<WaitUntil*>(self)->predicate_());
    }
    Predicate predicate_;
};

// Names a started routine; harmless once the routine has ended or its slot was reused.
struct RoutineHandle {
    std::uint32_t slot = 0;
    std::uint64_t serial = 0;  // 0: no routine
    explicit operator bool() const { return serial != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

// Starts a routine on the host component and runs its first part at once, up to its first wait.
// The routine ends when it returns, when it is stopped, when it lets an exception out (logged),
// or when its host is destroyed or its host's object is deactivated. A null host makes a routine
// that belongs to no component and ends only by itself or when stopped. Refused with a log line
// when the host's object is inactive or destroyed.
RoutineHandle StartRoutine(Component* host, Routine routine);
// Stops the routine; safe on an ended routine and from inside the routine itself (it then stops
// at its next wait).
void StopRoutine(RoutineHandle handle);
void StopAllRoutines(const Component* host);
bool IsRoutineRunning(RoutineHandle handle);

}  // namespace engine
