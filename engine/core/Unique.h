#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace engine {

// The sole owner of an object made with `new`, used where std::unique_ptr would be: in GCC's
// C++20 library <memory> brings <ostream> (for printing a unique_ptr), some 50 000 lines in every
// unit that owns a component. Moves like unique_ptr, converts to an owner of a base, and deletes
// what it holds when it ends or is given something else.
template <class T>
class Unique {
public:
    Unique() noexcept = default;
    Unique(std::nullptr_t) noexcept {}
    explicit Unique(T* p) noexcept : p_(p) {}
    Unique(Unique&& other) noexcept : p_(other.release()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Unique(Unique<U>&& other)
    noexcept : p_(other.release()) {}
    Unique(const Unique&) = delete;
    ~Unique() { Delete(p_); }

    Unique& operator=(Unique&& other) noexcept {
        reset(other.release());
        return *this;
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Unique& operator=(Unique<U>&& other) noexcept {
        reset(other.release());
        return *this;
    }
    Unique& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    Unique& operator=(const Unique&) = delete;

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    friend bool operator==(const Unique& u, std::nullptr_t) noexcept { return !u.p_; }

    [[nodiscard]] T* release() noexcept { return std::exchange(p_, nullptr); }
    // The old object is deleted after the new one is in place, so its destructor sees the new.
    void reset(T* p = nullptr) noexcept { Delete(std::exchange(p_, p)); }

private:
    static void Delete(T* p) noexcept {
        static_assert(sizeof(T) > 0, "an owned type must be complete where its owner ends");
        delete p;
    }

    T* p_ = nullptr;
};

template <class T, class... Args>
Unique<T> MakeUnique(Args&&... args) {
    return Unique<T>(new T(std::forward<Args>(args)...));
}

}  // namespace engine
