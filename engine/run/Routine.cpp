/*
 * Connects co_await inside a routine to the runner that drives it. Awaiting another routine passes
 * control straight into its frame and back to the parent at its end, and the task's leaf moves
 * along to name the frame to resume. The other waits find the runner through the promise's task
 * and record themselves there.
 */
#include "engine/run/Routine.h"

#include "engine/run/RoutineRunner.h"

namespace engine {

coro::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& p = finished.promise();
    // A started routine has no parent: the no-op handle makes the runner's resume() return, and
    // the runner then finds root done.
    if (!p.continuation)
        return coro::noop_coroutine();
    // Hand control back to the awaiting routine, which picks up any error in await_resume.
    if (p.task)
        p.task->leaf = p.continuation;
    return p.continuation;
}

coro::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& p = child.promise();
    // The child inherits the task, so a wait at any depth reaches the same runner.
    p.task = parent.promise().task;
    p.continuation = parent;
    if (p.task)
        p.task->leaf = child;
    return child;
}

void Routine::NestedAwaiter::await_resume() const {
    if (child && child.promise().error)
        std::rethrow_exception(child.promise().error);
}

namespace {
RoutineRunner* RunnerOf(Routine::Handle h) {
    RoutineTask* task = h.promise().task;
    return task ? task->runner : nullptr;
}
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const {
    if (RoutineRunner* runner = RunnerOf(h))
        runner->SuspendFor(h, RoutineTask::Wait::Seconds, seconds);
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    if (RoutineRunner* runner = RunnerOf(h))
        runner->SuspendFor(h, RoutineTask::Wait::RealSeconds, seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    if (RoutineRunner* runner = RunnerOf(h))
        runner->SuspendFor(h, RoutineTask::Wait::Frame, 0);
}

namespace detail {
void SuspendUntil(Routine::Handle h, bool (*check)(void*), void* context) {
    if (RoutineRunner* runner = RunnerOf(h))
        runner->SuspendUntil(h, check, context);
}
}  // namespace detail

}  // namespace engine
