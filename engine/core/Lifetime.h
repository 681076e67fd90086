#pragma once

#include <memory>

namespace engine {

// Lets a system that keeps a raw pointer to an object or component (routines, delayed calls,
// tweens) ask later whether it still exists, without touching freed memory. The owner holds a
// Lifetime member; watchers keep a Lifetime::Watch, which stays safe to ask after the owner is
// gone.
class Lifetime {
public:
    class Watch {
    public:
        Watch() = default;
        bool alive() const { return flag_ && *flag_; }
        void Reset() { flag_.reset(); }

    private:
        friend class Lifetime;
        explicit Watch(std::shared_ptr<const bool> flag) : flag_(std::move(flag)) {}
        std::shared_ptr<const bool> flag_;
    };

    // The flag is made with its owner, not at the first watch: objects and components are made
    // at start-up, while their first watch may come in the middle of play.
    Lifetime() : flag_(std::make_shared<bool>(true)) {}
    // A copy belongs to a new object, which lives its own life.
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    ~Lifetime() {
        if (flag_)
            *flag_ = false;
    }

    Watch watch() const { return Watch(flag_); }

private:
    std::shared_ptr<bool> flag_;
};

}  // namespace engine
