#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/core/Unique.h"

namespace engine {

// Shared ownership with weak watchers, used where std::shared_ptr and std::weak_ptr would be:
// their header is <memory>, which in GCC's C++20 library brings <ostream>, some 50 000 lines in
// every unit that holds one. The same use as theirs (an owner of a derived type converts to one
// of its base, EnableShared gives an object its own owner, casts keep the share), with counts
// that are not atomic: owners stay on their runtime's thread.
namespace detail {
struct SharedCount {
    int owners = 1;
    // Weak watchers, plus one for all the owners together: the record outlives the object while
    // anything still looks at it.
    int records = 1;
    void (*destroy)(SharedCount*) noexcept = nullptr;
    void (*free)(SharedCount*) noexcept = nullptr;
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
}  // namespace detail

template <class T>
class Shared;

// Watches a shared object without keeping it: lock() gives an owner while it lives.
template <class T>
class Weak {
public:
    Weak() noexcept = default;
    template <class U>
    requires std::is_convertible_v<U*, T*> Weak(const Shared<U>& owner)
    noexcept : Weak(owner.p_, owner.c_) {}
    Weak(const Weak& other) noexcept : Weak(other.p_, other.c_) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Weak(const Weak<U>& other)
    noexcept : Weak(other.p_, other.c_) {}
    Weak(Weak&& other) noexcept
        : p_(std::exchange(other.p_, nullptr)), c_(std::exchange(other.c_, nullptr)) {}
    ~Weak() { detail::ReleaseRecord(c_); }

    Weak& operator=(Weak other) noexcept {
        std::swap(p_, other.p_);
        std::swap(c_, other.c_);
        return *this;
    }

    Shared<T> lock() const noexcept { return expired() ? Shared<T>() : Shared<T>(p_, c_); }
    bool expired() const noexcept { return !c_ || c_->owners == 0; }
    void reset() noexcept { *this = Weak(); }

private:
    template <class U>
    friend class Weak;

    Weak(T* p, detail::SharedCount* c) noexcept : p_(p), c_(c) {
        if (c_)
            ++c_->records;
    }

    T* p_ = nullptr;
    detail::SharedCount* c_ = nullptr;
};

// Base of a type whose objects hand out owners of themselves. An object that nobody shares yet
// hands out empty ones.
template <class T>
class EnableShared {
public:
    Shared<T> shared_from_this() const noexcept { return self_.lock(); }
    Weak<T> weak_from_this() const noexcept { return self_; }

protected:
    EnableShared() = default;
    EnableShared(const EnableShared&) noexcept {}
    EnableShared& operator=(const EnableShared&) noexcept { return *this; }
    ~EnableShared() = default;

private:
    template <class U>
    friend class Shared;
    Weak<T> self_;
};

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
    template <class U>
    requires std::is_convertible_v<U*, T*> Shared(Shared<U>&& other)
    noexcept : p_(std::exchange(other.p_, nullptr)), c_(std::exchange(other.c_, nullptr)) {}
    // Shares an object that had a sole owner.
    template <class U>
    requires std::is_convertible_v<U*, T*> Shared(Unique<U>&& owner) {
        if (!owner)
            return;
        auto* held = new Held<U>;
        held->object = owner.release();
        held->destroy = [](detail::SharedCount* c) noexcept {
            delete static_cast<Held<U>*>(c)->object;
        };
        held->free = [](detail::SharedCount* c) noexcept { delete static_cast<Held<U>*>(c); };
        Adopt(held->object, held);
    }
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
    void reset() noexcept { *this = Shared(); }

    friend bool operator==(const Shared& s, std::nullptr_t) noexcept { return !s.p_; }
    template <class U>
    bool operator==(const Shared<U>& other) const noexcept {
        return p_ == other.get();
    }

private:
    template <class U>
    friend class Shared;
    template <class U>
    friend class Weak;
    template <class U, class... Args>
    friend Shared<U> MakeShared(Args&&... args);
    template <class U, class V>
    friend Shared<U> StaticCast(const Shared<V>& from) noexcept;
    template <class U, class V>
    friend Shared<U> DynamicCast(const Shared<V>& from) noexcept;

    template <class U>
    struct Held : detail::SharedCount {
        U* object = nullptr;
    };
    template <class U>
    struct Block : detail::SharedCount {
        alignas(U) unsigned char storage[sizeof(U)];
    };

    // Takes a new share of a live record (the object may be a part or a cast of the one owned).
    Shared(T* p, detail::SharedCount* c) noexcept : p_(p), c_(c) {
        if (c_)
            ++c_->owners;
    }

    // Takes the first share of a new record.
    template <class U>
    void Adopt(U* object, detail::SharedCount* c) noexcept {
        p_ = object;
        c_ = c;
        if constexpr (requires { HookSelf(object, object); })
            HookSelf(object, object);
    }
    template <class U, class B>
    void HookSelf(U* object, EnableShared<B>* self) noexcept {
        self->self_ = Weak<B>(Shared<B>(static_cast<B*>(object), c_));
    }

    T* p_ = nullptr;
    detail::SharedCount* c_ = nullptr;
};

template <class T, class... Args>
Shared<T> MakeShared(Args&&... args) {
    using Block = typename Shared<T>::template Block<T>;
    auto* block = new Block;
    T* object;
    try {
        object = ::new (static_cast<void*>(block->storage)) T(std::forward<Args>(args)...);
    } catch (...) {
        delete block;
        throw;
    }
    block->destroy = [](detail::SharedCount* c) noexcept {
        std::launder(reinterpret_cast<T*>(static_cast<Block*>(c)->storage))->~T();
    };
    block->free = [](detail::SharedCount* c) noexcept { delete static_cast<Block*>(c); };
    Shared<T> owner;
    owner.Adopt(object, block);
    return owner;
}

template <class T, class U>
Shared<T> StaticCast(const Shared<U>& from) noexcept {
    return Shared<T>(static_cast<T*>(from.p_), from.c_);
}

template <class T, class U>
Shared<T> DynamicCast(const Shared<U>& from) noexcept {
    T* p = dynamic_cast<T*>(from.p_);
    return p ? Shared<T>(p, from.c_) : Shared<T>();
}

}  // namespace engine
