/*
 * Holds the JSON side of the field readers, so that component units can declare fields without
 * including the JSON library. Each function turns the opaque FieldValue back into the JSON value
 * it stands for and passes it to the matching FieldCodec, or answers a simple question about its
 * shape. The templates in FieldList.h build enum and list reading on top of these.
 */
#include "engine/assets/FieldCodec.h"

#include "engine/assets/JsonField.h"
#include "engine/core/Math.h"

namespace engine {

// Reads into a local first, so a malformed value leaves the rotation as it was. [0, 90, 0] is a
// quarter turn about y.
bool FieldCodec<Quaternion>::Read(const nlohmann::json& j, Quaternion& out) {
    Vector3 e;
    if (!FieldCodec<Vector3>::Read(j, e))
        return false;
    out = QuaternionFromEuler(e);
    return true;
}

namespace field {

bool Read(const FieldValue& value, bool& out) {
    return FieldCodec<bool>::Read(AsJson(value), out);
}
// Whole numbers only, and only those that fit: 1.5 and 3000000000 are both refused here, while the
// unsigned overload takes the second.
bool Read(const FieldValue& value, int& out) {
    return FieldCodec<int>::Read(AsJson(value), out);
}
bool Read(const FieldValue& value, unsigned& out) {
    return FieldCodec<unsigned>::Read(AsJson(value), out);
}
bool Read(const FieldValue& value, std::int64_t& out) {
    return FieldCodec<std::int64_t>::Read(AsJson(value), out);
}
bool Read(const FieldValue& value, std::uint64_t& out) {
    return FieldCodec<std::uint64_t>::Read(AsJson(value), out);
}
// 1e39 is refused here because it exceeds a float's range, but the double overload accepts it.
bool Read(const FieldValue& value, float& out) {
    return FieldCodec<float>::Read(AsJson(value), out);
}
bool Read(const FieldValue& value, double& out) {
    return FieldCodec<double>::Read(AsJson(value), out);
}
bool Read(const FieldValue& value, std::string& out) {
    return FieldCodec<std::string>::Read(AsJson(value), out);
}
bool Read(const FieldValue& value, Vector2& out) {
    return FieldCodec<Vector2>::Read(AsJson(value), out);
}
bool Read(const FieldValue& value, Vector3& out) {
    return FieldCodec<Vector3>::Read(AsJson(value), out);
}
bool Read(const FieldValue& value, Vector4& out) {
    return FieldCodec<Vector4>::Read(AsJson(value), out);
}
bool Read(const FieldValue& value, Quaternion& out) {
    return FieldCodec<Quaternion>::Read(AsJson(value), out);
}

// Sets number or name according to the token returned, and neither of them for Neither.
EnumToken ReadEnumToken(const FieldValue& value, int& number, std::string_view& name) {
    const nlohmann::json& j = AsJson(value);
    if (j.is_number_integer()) {
        number = j.get<int>();
        return EnumToken::Number;
    }
    if (!j.is_string())
        return EnumToken::Neither;
    // Bound by reference, not copied: the view points into the JSON string itself and lasts only
    // as long as that document is alive and unchanged.
    name = j.get_ref<const std::string&>();
    return EnumToken::Name;
}

bool ListSize(const FieldValue& value, std::size_t& size) {
    const nlohmann::json& j = AsJson(value);
    if (!j.is_array())
        return false;
    size = j.size();
    return true;
}

// The caller must keep i below the size from ListSize, as indexing a const JSON array is not
// range-checked.
const FieldValue& ListItem(const FieldValue& value, std::size_t i) {
    return AsFieldValue(AsJson(value)[i]);
}

}  // namespace field
}  // namespace engine
