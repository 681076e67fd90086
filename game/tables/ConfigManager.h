#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Function.h"
#include "engine/core/Log.h"
#include "game/tables/GameConfig.h"

namespace Manager {

// Loads the configuration asset once at start-up and hands it out. A configuration is a JSON
// object at Config/<name>; a missing or unreadable one logs and leaves the defaults, a member of
// the wrong type logs and keeps that field's default.
class ConfigManager {
public:
    static ConfigManager& Instance();

    void Init();
    const Config::ConfigData::GameConfig& GetGameConfig() const { return gameConfig_; }

    // The configuration Config/<name> read into a T (which declares its members with
    // static void Describe(engine::FieldList<T>&)); none when it is missing or not a JSON object.
    template <class T>
    static std::optional<T> GetConfig(std::string_view name) {
        const std::string path = "Config/" + std::string(name);
        engine::FieldList<T> fields;
        T::Describe(fields);
        std::vector<std::string_view> names;
        for (auto& field : fields.fields())
            names.push_back(field.name);
        T value{};
        const engine::FieldContext context{path, ""};
        const bool found =
            ReadMembers(path, names, [&](std::size_t i, const engine::FieldValue& j) {
                return fields.fields()[i].read(value, j, context);
            });
        if (!found)
            return std::nullopt;
        return value;
    }

private:
    // Hands each member of the configuration at path that one of `names` names to read, with
    // its index, and logs the members read refuses; false when the configuration is missing or
    // not a JSON object.
    static bool ReadMembers(
        const std::string& path, const std::vector<std::string_view>& names,
        const engine::Function<bool(std::size_t, const engine::FieldValue&)>& read);

    Config::ConfigData::GameConfig gameConfig_;
};

}  // namespace Manager
