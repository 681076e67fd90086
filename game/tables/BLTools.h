#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Transform.h"
#include "game/tables/NumberText.h"

// Small helpers shared by every subsystem: scene lookups by child path, layers over a subtree,
// number and vector texts, first-letter case.
//
// Conversions follow one locale-independent grammar (see Tables::NumberText). A text that does
// not convert throws std::invalid_argument, a value out of the target's range std::out_of_range.
// The vector text is "x<sep>y<sep>z" with each coordinate in its shortest round-trip form, so
// ToVec3(ToStr(v, ","), ',') == v for every finite v, whatever the machine's language.
class BLTools {
public:
    // --- scene lookups (paths are child names joined by '/', relative to the node) ---

    template <class T>
    static T* GetChild(engine::GameObject* node, std::string_view path) {
        return node ? GetChild<T>(node->transform(), path) : nullptr;
    }
    template <class T>
    static T* GetChild(engine::Transform* node, std::string_view path) {
        engine::GameObject* found = GetChild(node, path);
        return found ? found->GetComponent<T>() : nullptr;
    }
    static engine::GameObject* GetChild(engine::Transform* node, std::string_view path);
    // The object at the path under the node's parent.
    static engine::GameObject* GetPeer(engine::Transform* node, std::string_view path);

    // Replaces every component of kind T on the object with one new one (the old ones go at the
    // end of the frame, as every destroy does).
    template <class T>
    static T* Add(engine::GameObject* go) {
        if (!go)
            return nullptr;
        for (T* old : go->GetComponents<T>())
            engine::Destroy(old);
        return go->AddComponent<T>();
    }
    // Destroys every child object, last child first.
    static void ClearChild(engine::Transform* node);
    // The named layer on the node and every descendant, inactive ones included. An unknown
    // layer name changes nothing and logs.
    static void SetLayer(engine::Transform* node, std::string_view layerName);
    static void SetLayer(engine::GameObject* go, std::string_view layerName);

    // --- conversions ---

    // Text is parsed; a floating-point value is rounded to the nearest integer, halves to the
    // even neighbour; a bool is 1 or 0; none (nullptr, empty optional) gives 0.
    template <class V>
    static std::int32_t ToInt(const V& value) {
        return Convert<std::int32_t>(value);
    }
    template <class V>
    static std::uint32_t ToUint(const V& value) {
        return Convert<std::uint32_t>(value);
    }
    template <class V>
    static std::int64_t ToLong(const V& value) {
        return Convert<std::int64_t>(value);
    }
    template <class V>
    static float ToFloat(const V& value) {
        return Convert<float>(value);
    }

    // None for an empty text; otherwise every piece between separators (empty ones kept),
    // converted to T.
    template <class T>
    static std::optional<std::vector<T>> ToList(std::string_view text, char separator) {
        if (text.empty())
            return std::nullopt;
        std::vector<T> out;
        for (const std::string& piece : Tables::NumberText::Split(text, {&separator, 1}))
            out.push_back(Convert<T>(piece));
        return out;
    }

    // (0, 0, 0) for an empty text; otherwise pieces 0-2 as floats (more pieces are ignored,
    // fewer throw std::out_of_range).
    static engine::Vector3 ToVec3(std::string_view text, char separator);
    // As ToVec3, but a text that is not a vector gives none instead of throwing.
    static std::optional<engine::Vector3> TryToVec3(std::string_view text, char separator);
    static glm::ivec3 ToVec3Int(std::string_view text, char separator);
    // Each coordinate to the nearest integer, halves to even.
    static glm::ivec3 ToVec3Int(const engine::Vector3& v);

    static std::string ToStr(const engine::Vector3& v, std::string_view separator);
    static std::string ToStr(const glm::ivec3& v, std::string_view separator);
    // Each coordinate truncated toward zero (1.9,-1.9,0.2 gives 1,-1,0); values beyond the
    // integer range stop at its ends, nan gives 0.
    static std::string ToIntStr(const engine::Vector3& v, std::string_view separator);

    // The first character (a whole UTF-8 character, any letter Unicode gives a case to) in lower
    // or upper case, the rest unchanged; an empty text stays empty.
    static std::string FirstCharToLower(std::string_view text);
    static std::string FirstCharToUpper(std::string_view text);

    // The standard conversion of one value to R (text, bool, number or none).
    template <class R, class V>
    static R Convert(const V& value) {
        using D = std::decay_t<V>;
        if constexpr (std::is_same_v<D, std::nullptr_t>) {
            return R{};
        } else if constexpr (IsOptional<D>::value) {
            return value ? Convert<R>(*value) : R{};
        } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
            return FromText<R>(std::string_view(value));
        } else if constexpr (std::is_same_v<R, std::string>) {
            static_assert(std::is_arithmetic_v<D>, "no text form for this kind");
            if constexpr (std::is_same_v<D, bool>)
                return value ? "True" : "False";
            else if constexpr (std::is_floating_point_v<D>)
                return Tables::NumberText::Format(value);
            else
                return std::to_string(value);
        } else if constexpr (std::is_same_v<D, bool>) {
            return value ? R{1} : R{0};
        } else if constexpr (std::is_same_v<R, bool>) {
            return value != D{0};
        } else if constexpr (std::is_floating_point_v<R>) {
            if constexpr (std::is_floating_point_v<D>) {
                if (TooLargeFor(value, static_cast<double>(std::numeric_limits<R>::max())))
                    throw std::out_of_range("value too large for a float");
            }
            return static_cast<R>(value);
        } else if constexpr (std::is_floating_point_v<D>) {
            return RoundToInt<R>(static_cast<double>(value));
        } else {
            static_assert(std::is_integral_v<D> && std::is_integral_v<R>, "no conversion");
            if (!std::in_range<R>(value))
                throw std::out_of_range("integer out of range");
            return static_cast<R>(value);
        }
    }

private:
    template <class T>
    struct IsOptional : std::false_type {};
    template <class T>
    struct IsOptional<std::optional<T>> : std::true_type {};

    template <class R>
    static R FromText(std::string_view text) {
        if constexpr (std::is_same_v<R, std::string>) {
            return std::string(text);
        } else if constexpr (std::is_same_v<R, bool>) {
            if (auto b = Tables::NumberText::ParseBool(text))
                return *b;
            throw NotConvertible(text, "a boolean");
        } else if constexpr (std::is_integral_v<R>) {
            if (auto v = Tables::NumberText::ParseInt<R>(text))
                return *v;
            throw NotConvertible(text, "a whole number in range");
        } else {
            if (auto v = Tables::NumberText::ParseFloat<R>(text))
                return *v;
            throw NotConvertible(text, "a number");
        }
    }

    template <class R>
    static R RoundToInt(double value) {
        return static_cast<R>(Rounded(value, std::numeric_limits<R>::digits, std::is_signed_v<R>));
    }
    // The conversions' arithmetic, in BLTools.cpp so that the header does without <cmath>.
    // A finite value (of any floating kind) whose magnitude as a double exceeds max.
    static bool TooLargeFor(long double value, double max);
    // The value rounded in the default mode (halves to even), throwing std::out_of_range
    // unless it fits an integer of this many value bits and signedness.
    static double Rounded(double value, int digits, bool isSigned);

    static std::invalid_argument NotConvertible(std::string_view text, std::string_view kind);
    static std::vector<std::string> VectorPieces(std::string_view text, char separator);
};
