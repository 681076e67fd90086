#include "game/tables/BLTools.h"

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"

using Tables::NumberText;

engine::GameObject* BLTools::GetChild(engine::Transform* node, std::string_view path) {
    if (!node)
        return nullptr;
    engine::Transform* found = node->Find(path);
    return found ? found->gameObject() : nullptr;
}

engine::GameObject* BLTools::GetPeer(engine::Transform* node, std::string_view path) {
    return node ? GetChild(node->parent(), path) : nullptr;
}

void BLTools::ClearChild(engine::Transform* node) {
    if (!node)
        return;
    for (int i = node->childCount() - 1; i >= 0; --i)
        engine::Destroy(node->GetChild(i)->gameObject());
}

void BLTools::SetLayer(engine::Transform* node, std::string_view layerName) {
    if (!node)
        return;
    const int layer = engine::LayerMask::NameToLayer(layerName);
    if (layer < 0) {
        engine::Log::Warning("SetLayer: no layer is named \"" + std::string(layerName) + "\"");
        return;
    }
    // An explicit stack: deep hierarchies must not exhaust the call stack.
    std::vector<engine::Transform*> pending{node};
    while (!pending.empty()) {
        engine::Transform* t = pending.back();
        pending.pop_back();
        t->gameObject()->layer = layer;
        for (engine::Transform* child : t->children())
            pending.push_back(child);
    }
}

void BLTools::SetLayer(engine::GameObject* go, std::string_view layerName) {
    if (go)
        SetLayer(go->transform(), layerName);
}

std::invalid_argument BLTools::NotConvertible(std::string_view text, std::string_view kind) {
    return std::invalid_argument("\"" + std::string(text) + "\" is not " + std::string(kind));
}

std::vector<std::string> BLTools::VectorPieces(std::string_view text, char separator) {
    std::vector<std::string> pieces = NumberText::Split(text, {&separator, 1});
    if (pieces.size() < 3)
        throw std::out_of_range("\"" + std::string(text) + "\" holds fewer than three numbers");
    return pieces;
}

engine::Vector3 BLTools::ToVec3(std::string_view text, char separator) {
    if (text.empty())
        return engine::Vector3(0);
    const std::vector<std::string> p = VectorPieces(text, separator);
    return {FromText<float>(p[0]), FromText<float>(p[1]), FromText<float>(p[2])};
}

std::optional<engine::Vector3> BLTools::TryToVec3(std::string_view text, char separator) {
    if (text.empty())
        return engine::Vector3(0);
    engine::Vector3 v;
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos && i < 2)
            return std::nullopt;
        const std::optional<float> c =
            NumberText::ParseFloat<float>(text.substr(start, at - start));
        if (!c)
            return std::nullopt;
        v[i] = *c;
        start = at + 1;
    }
    return v;
}

glm::ivec3 BLTools::ToVec3Int(std::string_view text, char separator) {
    if (text.empty())
        return glm::ivec3(0);
    const std::vector<std::string> p = VectorPieces(text, separator);
    return {FromText<int>(p[0]), FromText<int>(p[1]), FromText<int>(p[2])};
}

glm::ivec3 BLTools::ToVec3Int(const engine::Vector3& v) {
    return {ToInt(v.x), ToInt(v.y), ToInt(v.z)};
}

std::string BLTools::ToStr(const engine::Vector3& v, std::string_view separator) {
    std::string out;
    for (int i = 0; i < 3; ++i) {
        if (i)
            out += separator;
        NumberText::Append(out, v[i]);
    }
    return out;
}

std::string BLTools::ToStr(const glm::ivec3& v, std::string_view separator) {
    std::string out;
    for (int i = 0; i < 3; ++i) {
        if (i)
            out += separator;
        NumberText::AppendInt(out, v[i]);
    }
    return out;
}

std::string BLTools::ToIntStr(const engine::Vector3& v, std::string_view separator) {
    std::string out;
    for (int i = 0; i < 3; ++i) {
        if (i)
            out += separator;
        const float c = std::trunc(v[i]);
        std::int32_t n = 0;
        if (std::isnan(c))
            n = 0;
        else if (c >= 2147483648.0f)
            n = std::numeric_limits<std::int32_t>::max();
        else if (c < -2147483648.0f)
            n = std::numeric_limits<std::int32_t>::min();
        else
            n = static_cast<std::int32_t>(c);
        NumberText::AppendInt(out, n);
    }
    return out;
}

namespace {

std::string ChangeFirst(std::string_view text, bool upper) {
    std::string out(text);
    if (!out.empty()) {
        char& c = out.front();
        if (upper && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (!upper && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

std::string BLTools::FirstCharToLower(std::string_view text) {
    return ChangeFirst(text, false);
}
std::string BLTools::FirstCharToUpper(std::string_view text) {
    return ChangeFirst(text, true);
}
