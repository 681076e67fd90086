#pragma once

// What a component type reads from a prefab, declared without the JSON library: the values are
// read by the functions below, which live in one unit with it, so a component's own unit
// compiles without it unless a custom reader of its own looks into the JSON.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets/EnumNames.h"
#include "engine/core/Function.h"
#include "engine/core/MathTypes.h"

namespace engine {

// Context handed to custom field readers: the file and object being loaded, for log lines.
// A value a field is read from: the prefab's JSON value, declared here without the JSON library
// (engine/assets/JsonField.h turns it back into JSON for readers that look into it).
class FieldValue;

struct FieldContext {
    std::string_view file;
    std::string_view objectPath;
};

// One prefab field value read from JSON, as FieldCodec reads it. Each returns false, leaving the
// value untouched, when the JSON has the wrong type or a value the field cannot hold.
namespace field {
bool Read(const FieldValue& j, bool& out);
bool Read(const FieldValue& j, int& out);
bool Read(const FieldValue& j, unsigned& out);
bool Read(const FieldValue& j, std::int64_t& out);
bool Read(const FieldValue& j, std::uint64_t& out);
bool Read(const FieldValue& j, float& out);
bool Read(const FieldValue& j, double& out);
bool Read(const FieldValue& j, std::string& out);
bool Read(const FieldValue& j, Vector2& out);
bool Read(const FieldValue& j, Vector3& out);
bool Read(const FieldValue& j, Vector4& out);
// Rotations are authored as Euler angles in degrees.
bool Read(const FieldValue& j, Quaternion& out);

// How an enum value is written: a whole number, a name (viewed in the JSON), or neither.
enum class EnumToken { Neither, Number, Name };
EnumToken ReadEnumToken(const FieldValue& j, int& number, std::string_view& name);
// A list's length; false when the JSON is not a list.
bool ListSize(const FieldValue& j, std::size_t& size);
const FieldValue& ListItem(const FieldValue& j, std::size_t i);

template <class T>
bool ReadAny(const FieldValue& j, T& out);

template <class E>
bool ReadEnum(const FieldValue& j, E& out) {
    int number = 0;
    std::string_view name;
    switch (ReadEnumToken(j, number, name)) {
        case EnumToken::Number:
            out = static_cast<E>(number);
            return true;
        case EnumToken::Name:
            for (const auto& [value, text] : EnumNames<E>::kNames) {
                if (name == text) {
                    out = value;
                    return true;
                }
            }
            return false;
        case EnumToken::Neither:
            break;
    }
    return false;
}

// A list is read whole or not at all.
template <class T>
bool ReadList(const FieldValue& j, std::vector<T>& out) {
    std::size_t size = 0;
    if (!ListSize(j, size))
        return false;
    std::vector<T> v(size);
    for (std::size_t i = 0; i < size; ++i)
        if (!ReadAny(ListItem(j, i), v[i]))
            return false;
    out = std::move(v);
    return true;
}

template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};

template <class T>
bool ReadAny(const FieldValue& j, T& out) {
    if constexpr (std::is_enum_v<T>)
        return ReadEnum(j, out);
    else if constexpr (IsList<T>::value)
        return ReadList(j, out);
    else
        return Read(j, out);
}
}  // namespace field

// The fields a component type reads from a prefab. A component declares them in
//   static void Describe(engine::FieldList<MyComponent>& f) { f("radius", &MyComponent::radius); }
template <class T>
class FieldList {
public:
    struct Field {
        std::string name;
        Function<bool(T&, const FieldValue&, const FieldContext&)> read;
    };

    // A data member of T (or of one of its bases).
    template <class B, class M>
    FieldList& operator()(const char* name, M B::*member) {
        static_assert(std::is_base_of_v<B, T>);
        fields_.push_back({name, [member](T& t, const FieldValue& j, const FieldContext&) {
                               return field::ReadAny(j, t.*member);
                           }});
        return *this;
    }
    // A field with its own reader; return false when the JSON is not acceptable.
    FieldList& Custom(const char* name,
                      Function<bool(T&, const FieldValue&, const FieldContext&)> read) {
        fields_.push_back({name, std::move(read)});
        return *this;
    }

    std::vector<Field>& fields() { return fields_; }

private:
    std::vector<Field> fields_;
};

}  // namespace engine
