#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/EnumNames.h"
#include "engine/core/MathTypes.h"

namespace engine {

// Reads one prefab field value from JSON, for readers that hold the JSON themselves (custom
// field readers, the prefab loader); FieldList's plain fields go through the same code. Returns false, leaving the value untouched, when the
// JSON has the wrong type; the prefab loader then logs the field and goes on.
template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static bool Read(const nlohmann::json& j, bool& out) {
        if (!j.is_boolean())
            return false;
        out = j.get<bool>();
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(const nlohmann::json& j, T& out) {
        if (!j.is_number())
            return false;
        if constexpr (std::is_integral_v<T>) {
            if (!j.is_number_integer())
                return false;
            // A value the field cannot hold is refused, not silently wrapped.
            if (j.is_number_unsigned()) {
                if (j.get<std::uint64_t>() >
                    static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                    return false;
            } else if (!std::in_range<T>(j.get<std::int64_t>())) {
                return false;
            }
        } else {
            // Narrowing a double beyond the field's range is undefined; such a value is refused,
            // as is the infinity the parser makes of a number too large for a double (1e999),
            // which would reach sizes and positions as one.
            const double d = j.get<double>();
            if (!std::isfinite(d) || d > static_cast<double>(std::numeric_limits<T>::max()) ||
                d < static_cast<double>(std::numeric_limits<T>::lowest()))
                return false;
        }
        out = j.get<T>();
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const nlohmann::json& j, std::string& out) {
        if (!j.is_string())
            return false;
        out = j.get<std::string>();
        return true;
    }
};

template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    static bool Read(const nlohmann::json& j, glm::vec<N, float, glm::defaultp>& out) {
        if (!j.is_array() || j.size() != N)
            return false;
        glm::vec<N, float, glm::defaultp> v;
        for (glm::length_t i = 0; i < N; ++i) {
            if (!FieldCodec<float>::Read(j[i], v[i]))
                return false;
        }
        out = v;
        return true;
    }
};

// Rotations are authored as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> {
    static bool Read(const nlohmann::json& j, Quaternion& out);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const nlohmann::json& j, std::vector<T>& out) {
        if (!j.is_array())
            return false;
        std::vector<T> v(j.size());
        for (std::size_t i = 0; i < j.size(); ++i)
            if (!FieldCodec<T>::Read(j[i], v[i]))
                return false;
        out = std::move(v);
        return true;
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(const nlohmann::json& j, E& out) {
        if (j.is_number_integer()) {
            out = static_cast<E>(j.get<int>());
            return true;
        }
        if (!j.is_string())
            return false;
        const auto s = j.get<std::string>();
        for (const auto& [value, name] : EnumNames<E>::kNames) {
            if (s == name) {
                out = value;
                return true;
            }
        }
        return false;
    }
};

}  // namespace engine
