#pragma once

#include <type_traits>

namespace engine {

// std::bit_cast, which the browser build's standard library lacks; both compilers have the
// builtin it is made of.
template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<From> &&
                  std::is_trivially_copyable_v<To>);
    return __builtin_bit_cast(To, from);
}

}  // namespace engine
