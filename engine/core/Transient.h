#pragma once

#include <type_traits>
#include <utility>

namespace engine {

// Run-time state of a component that a copy must not take: caches, resolved pointers into the
// object's own tree, handles of engine resources. Instantiate copies components with their copy
// constructor, so a component marks such members Transient and keeps the default copy. The copy
// starts them from T{} (not from the member's initialiser, which only the original's own
// constructor applies) and makes its own in Awake, as the original did. Otherwise a Transient
// behaves like the T it holds.
template <class T, bool = std::is_class_v<T>>
class Transient : public T {
public:
    using T::T;
    Transient() = default;
    Transient(const T& value) : T(value) {}
    Transient(const Transient&) : T() {}
    // Moving one would quietly copy nothing; a component never moves its members.
    Transient(Transient&&) = delete;
    using T::operator=;
    Transient& operator=(const Transient& other) {
        T::operator=(other);
        return *this;
    }
};

// Scalars and pointers.
template <class T>
class Transient<T, false> {
public:
    Transient() = default;
    Transient(T value) : value_(value) {}
    Transient(const Transient&) {}
    Transient(Transient&&) = delete;
    Transient& operator=(const Transient& other) {
        value_ = other.value_;
        return *this;
    }
    Transient& operator=(T value) {
        value_ = value;
        return *this;
    }
    template <class U>
    Transient& operator+=(U v) {
        value_ += v;
        return *this;
    }
    template <class U>
    Transient& operator-=(U v) {
        value_ -= v;
        return *this;
    }

    operator T&() { return value_; }
    operator const T&() const { return value_; }
    T& get() { return value_; }
    const T& get() const { return value_; }
    T operator->() const requires std::is_pointer_v<T> { return value_; }

private:
    T value_{};
};

}  // namespace engine
