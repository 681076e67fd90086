#pragma once

#include <cstdint>
#include <utility>

#include "engine/core/Shared.h"

namespace engine {

// Handle returned by Event::Subscribe; pass it back to Unsubscribe. Zero is never a live token.
using EventToken = std::uint64_t;

namespace detail {

// The part of a callback list entry a subscription needs. Entries are recycled by their list, so
// the token tells whether an entry still holds the subscription that points at it.
struct CallbackEntry {
    EventToken token = 0;
    bool removed = false;
    // Set when the subscriber is going away: raises already running skip it too.
    bool gone = false;
};

// What a subscription knows of the list it belongs to. The list lives in a shared record owned by
// its event, so a subscription that outlives the event finds the record expired and does nothing.
class CallbackList {
public:
    virtual void Remove(CallbackEntry* entry, EventToken token, bool gone) = 0;

protected:
    ~CallbackList() = default;
};

}  // namespace detail

// An owned subscription to an Event: it ends when this object is destroyed or reset, whichever of
// the event and the subscription dies first. Keep it beside the object the callback captures.
//
// Reset() ends it the way Unsubscribe does: raises already running still call it. Destroying it
// also stops raises already running from calling it, because what the callback captures is
// usually being destroyed with it.
class Subscription {
public:
    Subscription() = default;
    // A copy belongs to a new owner that subscribed to nothing yet (a cloned component), as an
    // Event copy starts without subscribers.
    Subscription(const Subscription&) {}
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept
        : list_(std::move(other.list_)), entry_(other.entry_), token_(other.token_) {
        other.entry_ = nullptr;
        other.token_ = 0;
    }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            list_ = std::move(other.list_);
            entry_ = other.entry_;
            token_ = other.token_;
            other.entry_ = nullptr;
            other.token_ = 0;
        }
        return *this;
    }
    ~Subscription() { End(true); }

    void Reset() { End(false); }

    // True while the callback is subscribed: not reset, and the event is still alive.
    bool Active() const {
        auto list = list_.lock();
        return list && entry_->token == token_ && !entry_->removed;
    }

private:
    template <class... Args>
    friend class Event;

    Subscription(Weak<detail::CallbackList> list, detail::CallbackEntry* entry, EventToken token)
        : list_(std::move(list)), entry_(entry), token_(token) {}

    void End(bool gone) {
        if (!entry_)
            return;
        if (auto list = list_.lock())
            list->Remove(entry_, token_, gone);
        list_.reset();
        entry_ = nullptr;
        token_ = 0;
    }

    Weak<detail::CallbackList> list_;
    detail::CallbackEntry* entry_ = nullptr;
    EventToken token_ = 0;
};

}  // namespace engine
