#pragma once

#include <utility>
#include <vector>

#include "engine/core/Function.h"
#include "engine/core/Shared.h"
#include "engine/core/Subscription.h"
#include "engine/core/Unique.h"

namespace engine {

// A list of callbacks called synchronously in subscription order. A raise visits the list as it
// stood when the raise began: callbacks added during a raise wait for the next one, callbacks
// removed during a raise are still called by the raises already running (except a Subscription
// destroyed meanwhile, see Subscription.h). Raising never allocates, and neither do subscribing
// and unsubscribing once the list has grown to its working size: ended entries are kept for reuse.
//
// Copying an event gives an empty one, and assigning one leaves the target's own subscribers in
// place: subscribers belong to the object they subscribed to, so an object with events can use
// the default copy. Moving one takes its subscribers (and their Subscriptions) along.
template <class... Args>
class Event {
public:
    using Callback = Function<void(Args...)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    // Ends when the returned subscription is destroyed or reset.
    [[nodiscard]] Subscription Connect(Callback fn) {
        Entry* entry = List().Add(std::move(fn));
        return Subscription(list_, entry, entry->token);
    }

    EventToken Subscribe(Callback fn) { return List().Add(std::move(fn))->token; }

    // Makes room for this many subscribers at once, so subscribing up to that many later
    // allocates nothing (a list that pooled objects join and leave all through play).
    void Reserve(std::size_t count) { List().Reserve(count); }
    EventToken operator+=(Callback fn) { return Subscribe(std::move(fn)); }

    void Unsubscribe(EventToken token) {
        if (!list_ || token == 0)
            return;
        for (auto& e : list_->order) {
            if (e->token == token) {
                list_->Remove(e.get(), token, false);
                break;
            }
        }
    }
    void operator-=(EventToken token) { Unsubscribe(token); }

    void Clear() {
        if (!list_)
            return;
        for (auto& e : list_->order)
            list_->Remove(e.get(), e->token, false);
    }

    void Raise(Args... args) {
        if (!list_)
            return;
        // Held so that a callback destroying the event's owner does not pull the list from under
        // this loop.
        Shared<ListState> list = list_;
        list->Compact();
        const std::size_t count = list->order.size();
        ++list->raiseDepth;
        // Entries are heap-held and only recycled outside raises, so a subscribe inside a callback
        // never moves or reuses the running one.
        for (std::size_t i = 0; i < count; ++i) {
            Entry* e = list->order[i].get();
            if (!e->gone && e->fn)
                e->fn(args...);
        }
        --list->raiseDepth;
        list->Compact();
    }
    void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

    std::size_t Count() const { return list_ ? list_->order.size() - list_->removedCount : 0; }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry : detail::CallbackEntry {
        Callback fn;
    };

    struct ListState final : detail::CallbackList {
        void Reserve(std::size_t count) {
            order.reserve(count);
            spare.reserve(count);
            while (order.size() + spare.size() < count)
                spare.push_back(MakeUnique<Entry>());
        }

        Entry* Add(Callback fn) {
            Compact();
            Unique<Entry> entry;
            if (spare.empty()) {
                entry = MakeUnique<Entry>();
                // Room for every entry to come back: compacting never grows the spare list.
                spare.reserve(order.size() + 1);
            } else {
                entry = std::move(spare.back());
                spare.pop_back();
            }
            entry->token = ++lastToken;
            entry->removed = false;
            entry->gone = false;
            entry->fn = std::move(fn);
            order.push_back(std::move(entry));
            return order.back().get();
        }

        void Remove(detail::CallbackEntry* entry, EventToken token, bool gone) override {
            if (entry->token != token)
                return;
            entry->gone = entry->gone || gone;
            if (entry->removed)
                return;
            entry->removed = true;
            ++removedCount;
            if (raiseDepth == 0)
                static_cast<Entry*>(entry)->fn = nullptr;
        }

        // Moves ended entries to the spare list, keeping the order of the others. An entry ended
        // outside a raise has already dropped its callback, so nothing it captures is kept alive;
        // one ended during a raise drops it here. Done lazily (before a subscribe or a raise), so
        // that ending many subscriptions in a row costs one pass.
        void Compact() {
            if (raiseDepth > 0 || removedCount == 0)
                return;
            std::size_t kept = 0;
            for (std::size_t i = 0; i < order.size(); ++i) {
                if (order[i]->removed) {
                    order[i]->fn = nullptr;
                    spare.push_back(std::move(order[i]));
                } else {
                    if (kept != i)
                        order[kept] = std::move(order[i]);
                    ++kept;
                }
            }
            order.resize(kept);
            removedCount = 0;
        }

        std::vector<Unique<Entry>> order;
        std::vector<Unique<Entry>> spare;
        EventToken lastToken = 0;
        std::size_t removedCount = 0;
        int raiseDepth = 0;
    };

    ListState& List() {
        if (!list_)
            list_ = MakeShared<ListState>();
        return *list_;
    }

    Shared<ListState> list_;
};

}  // namespace engine
