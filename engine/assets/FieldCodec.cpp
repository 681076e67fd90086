#include "engine/assets/FieldCodec.h"

#include "engine/assets/FieldList.h"

namespace engine::field {

bool Read(const nlohmann::json& j, bool& out) {
    return FieldCodec<bool>::Read(j, out);
}
bool Read(const nlohmann::json& j, int& out) {
    return FieldCodec<int>::Read(j, out);
}
bool Read(const nlohmann::json& j, unsigned& out) {
    return FieldCodec<unsigned>::Read(j, out);
}
bool Read(const nlohmann::json& j, std::int64_t& out) {
    return FieldCodec<std::int64_t>::Read(j, out);
}
bool Read(const nlohmann::json& j, std::uint64_t& out) {
    return FieldCodec<std::uint64_t>::Read(j, out);
}
bool Read(const nlohmann::json& j, float& out) {
    return FieldCodec<float>::Read(j, out);
}
bool Read(const nlohmann::json& j, double& out) {
    return FieldCodec<double>::Read(j, out);
}
bool Read(const nlohmann::json& j, std::string& out) {
    return FieldCodec<std::string>::Read(j, out);
}
bool Read(const nlohmann::json& j, Vector2& out) {
    return FieldCodec<Vector2>::Read(j, out);
}
bool Read(const nlohmann::json& j, Vector3& out) {
    return FieldCodec<Vector3>::Read(j, out);
}
bool Read(const nlohmann::json& j, Vector4& out) {
    return FieldCodec<Vector4>::Read(j, out);
}
bool Read(const nlohmann::json& j, Quaternion& out) {
    return FieldCodec<Quaternion>::Read(j, out);
}

EnumToken ReadEnumToken(const nlohmann::json& j, int& number, std::string_view& name) {
    if (j.is_number_integer()) {
        number = j.get<int>();
        return EnumToken::Number;
    }
    if (!j.is_string())
        return EnumToken::Neither;
    name = j.get_ref<const std::string&>();
    return EnumToken::Name;
}

bool ListSize(const nlohmann::json& j, std::size_t& size) {
    if (!j.is_array())
        return false;
    size = j.size();
    return true;
}

const nlohmann::json& ListItem(const nlohmann::json& j, std::size_t i) {
    return j[i];
}

}  // namespace engine::field
