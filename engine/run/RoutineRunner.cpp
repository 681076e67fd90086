/*
 * Keeps a pooled record for each started routine and polls these records once per frame. Start
 * takes over the coroutine frame and runs it up to its first wait; the wait writes its kind and
 * end into the record while Resume is still on the stack, and Step later tests it and resumes the
 * leaf. Finish gives back the record and destroys the frame. A slot is reused under a new serial,
 * so handles and order_ entries that outlive their routine no longer match.
 */
#include "engine/run/RoutineRunner.h"

#include <atomic>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

std::string DescribeHost(const RoutineTask& task) {
    // The host pointer may dangle, so the lifetime watch is asked before anything is read through
    // it.
    if (!task.host)
        return "a routine without host";
    if (!task.hostLife.alive())
        return "a routine of a destroyed component";
    return "a routine on '" + task.host->gameObject()->name + "'";
}

std::string DescribeError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

}  // namespace

RoutineRunner::RoutineRunner(Runtime& runtime) : runtime_(runtime) {
    // The hook captures this, so the destructor has to remove it before the runner goes away.
    hook_ = runtime_.AddHook(FramePhase::Routines, [this] { Step(); });
}

RoutineRunner::~RoutineRunner() {
    runtime_.RemoveHook(hook_);
    // Freeing a frame runs the destructors of its locals, which might start or stop routines:
    // go round until nothing is left (or nothing more can be freed).
    bool progress = true;
    while (tasks_.live() > 0 && progress) {
        progress = false;
        for (std::size_t i = 0; i < tasks_.size(); ++i) {
            RoutineTask& task = tasks_[i];
            // A running frame is not suspended and must not be destroyed; if only such frames
            // remain, progress stays false and the loop ends.
            if (task.serial && !task.running) {
                Finish(task);
                progress = true;
            }
        }
    }
}

RoutineRunner& RoutineRunner::Instance() {
    return Runtime::Current().Get<RoutineRunner>();
}

// On a refusal the frame is still owned by the routine parameter, which destroys it on return.
// Past the checks the record owns it.
RoutineHandle RoutineRunner::Start(Component* host, Routine routine) {
    if (!routine.valid()) {
        runtime_.log().Write(LogLevel::Warning,
                             "StartRoutine: the routine is empty, nothing started");
        return {};
    }
    if (host) {
        const GameObject* go = host->gameObject();
        if (!go || !go->scene()) {
            runtime_.log().Write(
                LogLevel::Warning,
                "StartRoutine: the host is not on an object in the scene, nothing started");
            return {};
        }
        if (go->destroyed() || !go->activeInHierarchy()) {
            runtime_.log().Write(
                LogLevel::Warning,
                "StartRoutine: '" + go->name + "' is inactive or destroyed, nothing started");
            return {};
        }
    }

    RoutineTask& task = tasks_.Acquire();
    const std::uint32_t slot = task.slot;
    task.runner = this;
    task.root = task.leaf = routine.Release();
    // Nested routines copy this pointer, so the record must keep its address for as long as the
    // routine lives.
    task.root.promise().task = &task;
    task.host = host;
    if (host) {
        task.hostLife = host->lifetime().watch();
        // HostGone compares this count for equality: if it moves from 3 to 4, the routine ends
        // even when the host is active again by the next step.
        task.hostDeactivations = host->gameObject()->deactivationCount();
    }
    // Entered before the first part runs, so routines started from inside that part come later in
    // the order.
    order_.push_back({slot, task.serial});

    // Copied out first, because the routine may end within Resume and its record be released; the
    // handle then simply finds nothing.
    const RoutineHandle handle{slot, task.serial};
    Resume(task);  // the first part runs at once, as part of the caller
    return handle;
}

RoutineTask* RoutineRunner::Find(RoutineHandle handle) const {
    return tasks_.Find(handle.slot, handle.serial);
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    const RoutineTask* task = Find(handle);
    // A routine that was stopped from inside counts as ended at once, although its code still runs
    // on to its next wait.
    return task && !task->stopRequested;
}

void RoutineRunner::Stop(RoutineHandle handle) {
    RoutineTask* task = Find(handle);
    if (!task)
        return;
    if (task->running) {
        task->stopRequested = true;  // its frame is on the stack; freed when it next waits
    } else {
        Finish(*task);
    }
}

void RoutineRunner::StopAll(const Component* host) {
    // Null would otherwise match every routine that was started without a host.
    if (!host)
        return;
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        RoutineTask& task = tasks_[i];
        if (!task.serial || task.host != host)
            continue;
        if (task.running) {
            task.stopRequested = true;
        } else {
            Finish(task);
        }
    }
}

void RoutineRunner::SuspendFor(Routine::Handle h, RoutineTask::Wait wait, double seconds) {
    RoutineTask& task = *h.promise().task;
    // Every comparison with NaN is false, so such a wait would never end.
    if (std::isnan(seconds)) {
        runtime_.log().Write(LogLevel::Warning,
                             "WaitSeconds: not a number of seconds, waiting one frame");
        seconds = 0;
    }
    if (seconds < 0)
        seconds = 0;
    const Time& time = runtime_.time();
    // The waiting frame may be a nested routine, and that one has to be resumed, not the root.
    task.leaf = h;
    task.wait = wait;
    task.waitFrame = time.frameCount;
    // At game time 10.0, a wait of 0.5 seconds gives until = 10.5. RealSeconds measures from the
    // unscaled clock instead.
    task.until = (wait == RoutineTask::Wait::RealSeconds ? time.unscaledTime : time.time) + seconds;
}

void RoutineRunner::SuspendUntil(Routine::Handle h, bool (*check)(void*), void* context) {
    RoutineTask& task = *h.promise().task;
    task.leaf = h;
    task.wait = RoutineTask::Wait::Until;
    task.waitFrame = runtime_.time().frameCount;
    task.check = check;
    // The context is the WaitUntil object inside the suspended frame; Resume clears both pointers
    // before that frame goes on.
    task.checkContext = context;
}

bool RoutineRunner::HostGone(const RoutineTask& task) const {
    if (!task.host)
        return false;
    if (!task.hostLife.alive())
        return true;
    const GameObject* go = task.host->gameObject();
    return go->destroyed() || go->deactivationCount() != task.hostDeactivations;
}

bool RoutineRunner::Ready(RoutineTask& task, std::int64_t frame) {
    // A routine started by an earlier phase of frame 7 is already in order_ when Step runs in
    // frame 7; this holds it until frame 8, even for WaitSeconds(0).
    if (frame <= task.waitFrame)
        return false;  // every wait lasts into a later frame
    const Time& time = runtime_.time();
    switch (task.wait) {
        case RoutineTask::Wait::Seconds:
            // The slack absorbs rounding in the summed frame times, which could otherwise cost one
            // more frame.
            return time.time + kTimeSlack >= task.until;
        case RoutineTask::Wait::RealSeconds:
            return time.unscaledTime + kTimeSlack >= task.until;
        case RoutineTask::Wait::Until:
            return task.check(task.checkContext);
        case RoutineTask::Wait::None:
        case RoutineTask::Wait::Frame:
            break;
    }
    return true;
}

// Expects a suspended leaf. Wait is reset to None first, so that a value still None afterwards
// shows that no wait of the engine was reached.
void RoutineRunner::Resume(RoutineTask& task) {
    task.wait = RoutineTask::Wait::None;
    task.check = nullptr;
    task.checkContext = nullptr;
    // While this is set, Stop and StopAll only leave a request, since the frame is executing.
    task.running = true;
    task.leaf.resume();
    task.running = false;
    // Errors of nested routines are rethrown into their parents, so one that nobody caught ends up
    // in the root's promise. It must be logged before Finish, which destroys that promise.
    if (task.root.done()) {
        if (task.root.promise().error) {
            runtime_.log().Write(LogLevel::Error, "Routine stopped: " + DescribeHost(task) +
                                                      " threw " +
                                                      DescribeError(task.root.promise().error));
        }
        Finish(task);
    } else if (task.stopRequested) {
        Finish(task);
    } else if (task.wait == RoutineTask::Wait::None) {
        // Suspended on an awaitable that is not one of ours: treat it as a wait for the next frame.
        task.wait = RoutineTask::Wait::Frame;
        task.waitFrame = runtime_.time().frameCount;
    }
}

// The coroutine must be suspended, and callers must not use the record afterwards.
void RoutineRunner::Finish(RoutineTask& task) {
    Routine::Handle root = task.root;
    // Clear the record before freeing the frame: destructors of its locals may call back in.
    tasks_.Release(task);
    root.destroy();
}

void RoutineRunner::Step() {
    const std::int64_t frame = runtime_.time().frameCount;
    // Routines started during this step wait for the next one.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, since a routine resumed below may start others and make order_ reallocate.
        const Entry entry = order_[i];
        RoutineTask& task = tasks_[entry.slot];
        // The serial differs if the routine ended and its slot was freed or reused. A routine is
        // still running here if it drives a frame itself.
        if (task.serial != entry.serial || task.running)
            continue;
        if (HostGone(task)) {
            Finish(task);
            continue;
        }
        bool ready = false;
        // The condition of a WaitUntil is user code called outside the coroutine, so its exception
        // would not reach the promise.
        try {
            ready = Ready(task, frame);
        } catch (...) {
            runtime_.log().Write(LogLevel::Error, "Routine stopped: the WaitUntil condition of " +
                                                      DescribeHost(task) + " threw " +
                                                      DescribeError(std::current_exception()));
            Finish(task);
            continue;
        }
        if (ready)
            Resume(task);
    }
    // Finish leaves the order_ entry behind; stale ones go here in one pass, which keeps the start
    // order of the rest.
    std::erase_if(order_, [this](const Entry& e) { return !tasks_.Holds(e.slot, e.serial); });
}

RoutineHandle StartRoutine(Component* host, Routine routine) {
    return RoutineRunner::Instance().Start(host, std::move(routine));
}

void StopRoutine(RoutineHandle handle) {
    // Find does not create a runner, so stopping is a no-op when no runtime or runner exists,
    // whereas StartRoutine creates the runner on demand.
    if (Runtime* runtime = Runtime::CurrentOrNull())
        if (RoutineRunner* runner = runtime->Find<RoutineRunner>())
            runner->Stop(handle);
}

void StopAllRoutines(const Component* host) {
    if (Runtime* runtime = Runtime::CurrentOrNull())
        if (RoutineRunner* runner = runtime->Find<RoutineRunner>())
            runner->StopAll(host);
}

bool IsRoutineRunning(RoutineHandle handle) {
    Runtime* runtime = Runtime::CurrentOrNull();
    RoutineRunner* runner = runtime ? runtime->Find<RoutineRunner>() : nullptr;
    return runner && runner->IsRunning(handle);
}

}  // namespace engine
