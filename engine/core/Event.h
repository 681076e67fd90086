#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Handle returned by Event::Subscribe; pass it back to Unsubscribe. Zero is never a live token.
using EventToken = std::uint64_t;

// A list of callbacks called synchronously in subscription order. A raise visits the list as it
// stood when the raise began: callbacks added during a raise wait for the next one, callbacks
// removed during a raise are still called by the raises already running. Raising never allocates.
template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventToken Subscribe(std::function<void(Args...)> fn) {
        auto entry = std::make_unique<Entry>();
        entry->token = ++lastToken_;
        entry->fn = std::move(fn);
        entries_.push_back(std::move(entry));
        return lastToken_;
    }
    EventToken operator+=(std::function<void(Args...)> fn) { return Subscribe(std::move(fn)); }

    void Unsubscribe(EventToken token) {
        for (auto& e : entries_) {
            if (e->token == token && !e->removed) {
                e->removed = true;
                ++removedCount_;
                break;
            }
        }
        Compact();
    }
    void operator-=(EventToken token) { Unsubscribe(token); }

    void Clear() {
        for (auto& e : entries_) {
            if (!e->removed) {
                e->removed = true;
                ++removedCount_;
            }
        }
        Compact();
    }

    void Raise(Args... args) {
        const std::size_t count = entries_.size();
        ++raiseDepth_;
        // Entries are heap-held, so a subscribe inside a callback never moves the running one.
        for (std::size_t i = 0; i < count; ++i) {
            Entry* e = entries_[i].get();
            if (e->fn)
                e->fn(args...);
        }
        --raiseDepth_;
        Compact();
    }
    void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

    std::size_t Count() const { return entries_.size() - removedCount_; }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        EventToken token = 0;
        std::function<void(Args...)> fn;
        bool removed = false;
    };

    void Compact() {
        if (raiseDepth_ > 0 || removedCount_ == 0)
            return;
        std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->removed; });
        removedCount_ = 0;
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    EventToken lastToken_ = 0;
    std::size_t removedCount_ = 0;
    int raiseDepth_ = 0;
};

}  // namespace engine
