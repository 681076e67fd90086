#pragma once

#include "engine/core/Shared.h"

namespace engine {

// Lets a system that keeps a raw pointer to an object or component (routines, delayed calls,
// tweens) ask later whether it still exists, without touching freed memory. The owner holds a
// Lifetime member; watchers keep a Lifetime::Watch, which stays safe to ask after the owner is
// gone: the owner holds the only share of a token, and a watch is a weak watcher of it.
class Lifetime {
public:
    class Watch {
    public:
        Watch() = default;
        bool alive() const { return !token_.expired(); }
        void Reset() { token_.reset(); }

    private:
        friend class Lifetime;
        explicit Watch(const Shared<char>& token) : token_(token) {}
        Weak<char> token_;
    };

    // The token is made with its owner, not at the first watch: objects and components are made
    // at start-up, while their first watch may come in the middle of play.
    Lifetime() : token_(MakeShared<char>()) {}
    // A copy belongs to a new object, which lives its own life.
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }

    Watch watch() const { return Watch(token_); }

private:
    Shared<char> token_;
};

}  // namespace engine
