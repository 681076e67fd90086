#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature>
class Function;

// A copyable callable, used where std::function would be: in GCC's C++20 library <functional>
// also brings the hash tables, arrays and searchers, some 40 000 lines in every unit that holds
// a callback. This one needs only the language's own headers.
//
// A callable of up to three pointers that moves without throwing is kept inside (most lambdas
// capture `this` and a value or two); a larger one is allocated once, when it is stored. Calling
// an empty Function is a fault of the caller, as it is with std::function.
template <class R, class... Args>
class Function<R(Args...)> {
    template <class F>
    static constexpr bool kCallable = !std::is_same_v<std::remove_cvref_t<F>, Function> &&
                                      std::is_invocable_r_v<R, std::decay_t<F>&, Args...>;

public:
    Function() noexcept = default;
    Function(std::nullptr_t) noexcept {}
    template <class F>
    requires kCallable<F> Function(F&& f) {
        // A null function pointer makes an empty Function, as it makes an empty std::function.
        if constexpr (std::is_pointer_v<std::remove_reference_t<F>>)
            if (!f)
                return;
        Store<std::decay_t<F>>(std::forward<F>(f));
    }
    Function(const Function& other) {
        if (other.ops_)
            other.ops_->copy(other.storage_, storage_);
        ops_ = other.ops_;
    }
    Function(Function&& other) noexcept { TakeFrom(other); }
    ~Function() { Reset(); }

    Function& operator=(const Function& other) {
        if (this != &other)
            *this = Function(other);
        return *this;
    }
    Function& operator=(Function&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    Function& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    template <class F>
    requires kCallable<F> Function& operator=(F&& f) {
        *this = Function(std::forward<F>(f));
        return *this;
    }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    friend bool operator==(const Function& f, std::nullptr_t) noexcept { return !f; }

    R operator()(Args... args) const { return ops_->call(storage_, std::forward<Args>(args)...); }

private:
    static constexpr std::size_t kInlineSize = 3 * sizeof(void*);

    struct Ops {
        R (*call)(void* storage, Args&&... args);
        void (*copy)(const void* from, void* to);
        void (*move)(void* from, void* to) noexcept;  // leaves `from` empty of its callable
        void (*destroy)(void* storage) noexcept;
    };

    template <class F>
    static constexpr bool kInline =
        sizeof(F) <= kInlineSize &&
        alignof(F) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<F>;

    template <class F>
    static F& Target(void* storage) {
        if constexpr (kInline<F>)
            return *std::launder(static_cast<F*>(storage));
        else
            return **static_cast<F**>(storage);
    }

    template <class F>
    static constexpr Ops kOps = {
        [](void* storage, Args&&... args) -> R {
            if constexpr (std::is_void_v<R>)
                Target<F>(storage)(std::forward<Args>(args)...);
            else
                return Target<F>(storage)(std::forward<Args>(args)...);
        },
        [](const void* from, void* to) {
            const F& source = Target<F>(const_cast<void*>(from));
            if constexpr (kInline<F>)
                ::new (to) F(source);
            else
                *static_cast<F**>(to) = new F(source);
        },
        [](void* from, void* to) noexcept {
            if constexpr (kInline<F>) {
                F& source = Target<F>(from);
                ::new (to) F(std::move(source));
                source.~F();
            } else {
                *static_cast<F**>(to) = *static_cast<F**>(from);
            }
        },
        [](void* storage) noexcept {
            if constexpr (kInline<F>)
                Target<F>(storage).~F();
            else
                delete *static_cast<F**>(storage);
        },
    };

    template <class F, class G>
    void Store(G&& f) {
        if constexpr (kInline<F>)
            ::new (static_cast<void*>(storage_)) F(std::forward<G>(f));
        else
            *reinterpret_cast<F**>(storage_) = new F(std::forward<G>(f));
        ops_ = &kOps<F>;
    }

    void TakeFrom(Function& other) noexcept {
        if (other.ops_)
            other.ops_->move(other.storage_, storage_);
        ops_ = other.ops_;
        other.ops_ = nullptr;
    }

    void Reset() noexcept {
        if (ops_)
            ops_->destroy(storage_);
        ops_ = nullptr;
    }

    alignas(std::max_align_t) mutable unsigned char storage_[kInlineSize];
    const Ops* ops_ = nullptr;
};

}  // namespace engine
