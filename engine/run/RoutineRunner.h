#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/core/SerialPool.h"
#include "engine/run/Routine.h"
#include "engine/run/Runtime.h"

namespace engine {

class RoutineRunner;

// What one started routine is waiting for. Kept in a pooled slot, so a routine that waits does
// not allocate.
struct RoutineTask {
    enum class Wait { None, Frame, Seconds, RealSeconds, Until };

    std::uint64_t serial = 0;  // 0 while the slot is free
    std::uint32_t slot = 0;
    RoutineRunner* runner = nullptr;
    Routine::Handle root;  // the routine that was started
    Routine::Handle leaf;  // the innermost awaited routine: the one to resume
    Component* host = nullptr;
    Lifetime::Watch hostLife;
    std::uint32_t hostDeactivations = 0;
    Wait wait = Wait::None;
    std::int64_t waitFrame = 0;  // the frame in which the wait began
    double until = 0;
    bool (*check)(void*) = nullptr;
    void* checkContext = nullptr;
    bool running = false;
    bool stopRequested = false;
};

// Runs the routines of one runtime: resumes those whose waits are over in FramePhase::Routines,
// in the order they were started, and frees each coroutine frame when its routine ends.
class RoutineRunner {
public:
    explicit RoutineRunner(Runtime& runtime);
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    // Frees every routine still waiting.
    ~RoutineRunner();

    static RoutineRunner& Instance();

    RoutineHandle Start(Component* host, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* host);
    bool IsRunning(RoutineHandle handle) const;
    // Routines started and not yet ended.
    std::size_t count() const { return tasks_.live(); }

    // Called by the waits from inside a routine.
    void SuspendFor(Routine::Handle h, RoutineTask::Wait wait, double seconds);
    void SuspendUntil(Routine::Handle h, bool (*check)(void*), void* context);

private:
    struct Entry {
        std::uint32_t slot;
        std::uint64_t serial;
    };

    void Step();
    RoutineTask* Find(RoutineHandle handle) const;
    bool HostGone(const RoutineTask& task) const;
    bool Ready(RoutineTask& task, std::int64_t frame);
    void Resume(RoutineTask& task);
    void Finish(RoutineTask& task);

    Runtime& runtime_;
    Runtime::HookId hook_ = 0;
    SerialPool<RoutineTask> tasks_;
    std::vector<Entry> order_;  // live routines in start order
};

}  // namespace engine
