#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/core/Function.h"

namespace services {

// Listener calls waiting for the main thread. A call is run from the frame loop no earlier than
// its due time and never in the frame it was posted in, so a listener never runs inside the SDK
// call that caused it, and a listener that calls the SDK again waits for a later frame for the
// answer. Calls due together run in the order they were posted. Posting is safe from any thread.
class AdCallbackQueue {
public:
    AdCallbackQueue();

    // dueTime and frame on the clock and frame count of the runtime that drains the queue.
    void Post(engine::Function<void()> call, double dueTime, std::int64_t frame);
    // Runs the calls that are due and were posted before this frame.
    void Drain(double now, std::int64_t frame);
    // Runs every call that is due now, whatever frame it was posted in; calls posted meanwhile
    // wait. For tests that answer a request and want the answer at once.
    void Flush(double now);
    void Clear();
    std::size_t size() const;

private:
    struct Pending {
        double due;
        std::int64_t frame;
        std::uint64_t order;
        engine::Function<void()> call;
    };
    void Run(double now, std::int64_t beforeFrame);

    mutable std::mutex mutex_;
    std::vector<Pending> pending_;
    std::vector<Pending> running_;
    std::uint64_t nextOrder_ = 0;
    bool draining_ = false;
};

}  // namespace services
