#pragma once

#include <utility>

namespace engine {

// Lets a system that keeps a raw pointer to an object or component (routines, delayed calls,
// tweens) ask later whether it still exists, without touching freed memory. The owner holds a
// Lifetime member; watchers keep a Lifetime::Watch, which stays safe to ask after the owner is
// gone. The shared flag is counted by hand rather than through std::shared_ptr, whose header is
// a large part of every unit with a component; owners and watchers stay on their runtime's thread.
class Lifetime {
    struct Flag {
        int holders = 1;
        bool alive = true;
    };

    static void Release(Flag* flag) {
        if (flag && --flag->holders == 0)
            delete flag;
    }

public:
    class Watch {
    public:
        Watch() = default;
        Watch(const Watch& other) : flag_(other.flag_) { Hold(); }
        Watch(Watch&& other) noexcept : flag_(std::exchange(other.flag_, nullptr)) {}
        Watch& operator=(Watch other) noexcept {
            std::swap(flag_, other.flag_);
            return *this;
        }
        ~Watch() { Release(flag_); }

        bool alive() const { return flag_ && flag_->alive; }
        void Reset() { Release(std::exchange(flag_, nullptr)); }

    private:
        friend class Lifetime;
        explicit Watch(Flag* flag) : flag_(flag) { Hold(); }
        void Hold() {
            if (flag_)
                ++flag_->holders;
        }
        Flag* flag_ = nullptr;
    };

    // The flag is made with its owner, not at the first watch: objects and components are made
    // at start-up, while their first watch may come in the middle of play.
    Lifetime() : flag_(new Flag) {}
    // A copy belongs to a new object, which lives its own life.
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    ~Lifetime() {
        flag_->alive = false;
        Release(flag_);
    }

    Watch watch() const { return Watch(flag_); }

private:
    Flag* flag_;
};

}  // namespace engine
