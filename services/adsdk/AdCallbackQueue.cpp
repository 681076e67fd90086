/*
 * Holds callables under a mutex until a drain picks the eligible ones and runs them. Post stamps
 * each with a due time, a frame and a running number; Drain and Flush differ only in the frame
 * limit they hand to Run. Run moves eligible entries from pending_ to running_ and calls them with
 * the mutex released, so a call may itself Post or Clear.
 */
#include "services/adsdk/AdCallbackQueue.h"

#include <algorithm>
#include <limits>

namespace services {

AdCallbackQueue::AdCallbackQueue() {
    pending_.reserve(32);
    running_.reserve(32);
}

void AdCallbackQueue::Post(engine::Function<void()> call, double dueTime, std::int64_t frame) {
    if (!call)
        return;
    std::lock_guard lock(mutex_);
    pending_.push_back({dueTime, frame, nextOrder_++, std::move(call)});
}

void AdCallbackQueue::Drain(double now, std::int64_t frame) {
    Run(now, frame);
}

void AdCallbackQueue::Flush(double now) {
    // The maximum frame number lifts the frame test, leaving only the due time to hold a call
    // back.
    Run(now, std::numeric_limits<std::int64_t>::max());
}

void AdCallbackQueue::Run(double now, std::int64_t beforeFrame) {
    {
        std::lock_guard lock(mutex_);
        // A listener that flushes from inside a call would run calls out of order.
        if (draining_ || pending_.empty())
            return;
        draining_ = true;
        running_.clear();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            Pending& p = pending_[i];
            // The frame test is strict: a call posted in frame 7 fails 7 < 7 and first passes in
            // frame 8.
            if (p.due <= now && p.frame < beforeFrame) {
                running_.push_back(std::move(p));
            } else {
                // Kept entries close up in their old order; the test avoids moving an entry onto
                // itself.
                if (kept != i)
                    pending_[kept] = std::move(p);
                ++kept;
            }
        }
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(kept), pending_.end());
    }
    std::sort(running_.begin(), running_.end(), [](const Pending& a, const Pending& b) {
        // std::sort is not stable, so the posting number settles equal due times.
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& p : running_)
        p.call();
    running_.clear();
    std::lock_guard lock(mutex_);
    draining_ = false;
}

void AdCallbackQueue::Clear() {
    std::lock_guard lock(mutex_);
    // Calls already moved to running_ are not affected and still run.
    pending_.clear();
}

std::size_t AdCallbackQueue::size() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace services
