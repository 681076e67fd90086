/*
 * Runs queued actions one after another: the first add starts a delayed routine that calls the
 * front action, and each CallHintQueueBack calls the next or ends the run.
 */
#include "game/play/EventManager.h"

#include "engine/run/Driver.h"
#include "engine/run/Runtime.h"
#include "engine/run/Single.h"

EventManager::EventManager() {
    // A level-up, an award and a top sphere may wait at once; more is rare and still fine.
    EventQueue.reserve(8);
}

EventManager& EventManager::Instance() {
    return engine::Single<EventManager>::Get();
}

void EventManager::AddHintQueue(engine::Function<void()> action) {
    OnPausePlay.Raise();
    EventQueue.push_back(std::move(action));
    // While a run is on, its opening wait included, a new action only joins the back and is
    // reached through CallHintQueueBack.
    if (isHintQueueing)
        return;
    isHintQueueing = true;
    engine::StopRoutine(eventQueueCoroutine);
    eventQueueCoroutine =
        engine::StartRoutine(&engine::Driver::Current().RoutineHost(), DelayedStart());
}

engine::Routine EventManager::DelayedStart() {
    co_await waitSeconds;
    CallHintQueue();
}

void EventManager::CallHintQueue() {
    if (EventQueue.empty())
        return;
    // Taken off the queue before it is called, because the action may itself queue another or
    // report back at once.
    engine::Function<void()> action = std::move(EventQueue.front());
    EventQueue.erase(EventQueue.begin());
    action();
}

void EventManager::CallHintQueueBack() {
    if (!EventQueue.empty()) {
        CallHintQueue();
        return;
    }
    isHintQueueing = false;
    OnCallEventEnd.Raise();
    OnResumePlay.Raise();
}
