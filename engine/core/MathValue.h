#pragma once

#include <cstddef>
#include <cstring>
#include <new>

#include "engine/core/MathTypes.h"

namespace engine {

// A quaternion or a 4x4 matrix held by value where only its name is known (MathTypes.h): glm
// defines both with most of the library around them, several times the lines of a unit that
// only passes them on. Read and written as the full type by units that include Math.h, which
// checks the sizes. Starts as the identity; copies are plain byte copies, as the type's are.
template <class T, std::size_t Floats>
class MathValue {
public:
    MathValue() { std::memcpy(bytes_, kIdentity.f, sizeof bytes_); }
    MathValue(const T& v) { std::memcpy(bytes_, &v, sizeof bytes_); }
    MathValue& operator=(const T& v) {
        std::memcpy(bytes_, &v, sizeof bytes_);
        return *this;
    }

    T& get() { return *std::launder(reinterpret_cast<T*>(bytes_)); }
    const T& get() const { return *std::launder(reinterpret_cast<const T*>(bytes_)); }

private:
    struct Floats_ {
        float f[Floats];
    };
    // The identity in glm's layout: a matrix by columns, a quaternion as x, y, z, w.
    static constexpr Floats_ Identity() {
        Floats_ id{};
        if constexpr (Floats == 16) {
            for (std::size_t i = 0; i < 16; i += 5)
                id.f[i] = 1;
        } else {
            id.f[Floats - 1] = 1;
        }
        return id;
    }
    static constexpr Floats_ kIdentity = Identity();

    alignas(float) std::byte bytes_[Floats * sizeof(float)];
};

using Matrix4Value = MathValue<Matrix4, 16>;
using QuaternionValue = MathValue<Quaternion, 4>;

}  // namespace engine
