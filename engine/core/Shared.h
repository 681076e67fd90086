#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

// Shared ownership with weak watchers, used where std::shared_ptr and std::weak_ptr would be
// (an event's callback list and the subscriptions that point at it): their header is <memory>,
// which in GCC's C++20 library brings <ostream>, some 50 000 lines in every unit with an event.
// Only what the engine needs: objects are made by MakeShared, an owner of a derived type converts
// to one of its base, and counts are not atomic (owners stay on their runtime's thread).
namespace detail {
struct SharedCount {
    int owners = 1;
    // Weak watchers, plus one for all the owners together: the record outlives the object while
    // anything still looks at it.
    int records = 1;
    void (*destroy)(SharedCount*) noexcept;
    void (*free)(SharedCount*) noexcept;
};

inline void ReleaseRecord(SharedCount* c) noexcept {
    if (c && --c->records == 0)
        c->free(c);
}

inline void ReleaseOwner(SharedCount* c) noexcept {
    if (c && --c->owners == 0) {
        c->destroy(c);
        ReleaseRecord(c);
    }
}

template <class T>
struct SharedBlock : SharedCount {
    alignas(T) unsigned char storage[sizeof(T)];
};
}  // namespace detail

template <class T>
class Weak;

template <class T>
class Shared {
public:
    Shared() noexcept = default;
    Shared(std::nullptr_t) noexcept {}
    Shared(const Shared& other) noexcept : Shared(other.p_, other.c_) {}
    Shared(Shared&& other) noexcept
        : p_(std::exchange(other.p_, nullptr)), c_(std::exchange(other.c_, nullptr)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Shared(const Shared<U>& other)
    noexcept : Shared(other.p_, other.c_) {}
    ~Shared() { detail::ReleaseOwner(c_); }

    Shared& operator=(Shared other) noexcept {
        std::swap(p_, other.p_);
        std::swap(c_, other.c_);
        return *this;
    }

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    friend bool operator==(const Shared& s, std::nullptr_t) noexcept { return !s.p_; }

private:
    template <class U>
    friend class Shared;
    template <class U>
    friend class Weak;
    template <class U, class... Args>
    friend Shared<U> MakeShared(Args&&... args);

    // Takes a new share of a live record.
    Shared(T* p, detail::SharedCount* c) noexcept : p_(p), c_(c) {
        if (c_)
            ++c_->owners;
    }

    T* p_ = nullptr;
    detail::SharedCount* c_ = nullptr;
};

// Watches a shared object without keeping it: Lock() gives an owner while it lives.
template <class T>
class Weak {
public:
    Weak() noexcept = default;
    template <class U>
    requires std::is_convertible_v<U*, T*> Weak(const Shared<U>& owner)
    noexcept : p_(owner.p_), c_(owner.c_) {
        if (c_)
            ++c_->records;
    }
    Weak(const Weak& other) noexcept : p_(other.p_), c_(other.c_) {
        if (c_)
            ++c_->records;
    }
    Weak(Weak&& other) noexcept
        : p_(std::exchange(other.p_, nullptr)), c_(std::exchange(other.c_, nullptr)) {}
    ~Weak() { detail::ReleaseRecord(c_); }

    Weak& operator=(Weak other) noexcept {
        std::swap(p_, other.p_);
        std::swap(c_, other.c_);
        return *this;
    }

    Shared<T> Lock() const noexcept {
        return c_ && c_->owners > 0 ? Shared<T>(p_, c_) : Shared<T>();
    }
    void Reset() noexcept { Weak().swap(*this); }

private:
    void swap(Weak& other) noexcept {
        std::swap(p_, other.p_);
        std::swap(c_, other.c_);
    }

    T* p_ = nullptr;
    detail::SharedCount* c_ = nullptr;
};

template <class T, class... Args>
Shared<T> MakeShared(Args&&... args) {
    auto* block = new detail::SharedBlock<T>;
    T* object;
    try {
        object = ::new (static_cast<void*>(block->storage)) T(std::forward<Args>(args)...);
    } catch (...) {
        delete block;
        throw;
    }
    block->destroy = [](detail::SharedCount* c) noexcept {
        std::launder(reinterpret_cast<T*>(static_cast<detail::SharedBlock<T>*>(c)->storage))->~T();
    };
    block->free = [](detail::SharedCount* c) noexcept {
        delete static_cast<detail::SharedBlock<T>*>(c);
    };
    Shared<T> owner;
    owner.p_ = object;
    owner.c_ = block;
    return owner;
}

}  // namespace engine
