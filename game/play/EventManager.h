#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Function.h"
#include "engine/run/Routine.h"

// The hint queue: interruptions of play (a level-up, an award, the top sphere) run one at a
// time. Play pauses as soon as one is queued; the first runs a second later, each further one as
// soon as the previous reports back with CallHintQueueBack, and play resumes when none is left.
// Every queued action must end with exactly one CallHintQueueBack.
class EventManager {
public:
    EventManager();
    static EventManager& Instance();

    std::vector<engine::Function<void()>> EventQueue;  // oldest first
    engine::Event<> OnCallEventEnd;
    // Play pauses as soon as an action is queued and resumes when none is left; the play
    // controller listens.
    engine::Event<> OnPausePlay;
    engine::Event<> OnResumePlay;
    const engine::WaitSeconds waitSeconds{1};
    bool isHintQueueing = false;
    engine::RoutineHandle eventQueueCoroutine;

    void AddHintQueue(engine::Function<void()> action);
    void CallHintQueue();
    void CallHintQueueBack();

private:
    engine::Routine DelayedStart();
};
