#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/ComponentRegistry.h"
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
        std::optional<nlohmann::json> json = LoadObject(path);
        if (!json)
            return std::nullopt;
        engine::FieldList<T> fields;
        T::Describe(fields);
        T value{};
        const engine::FieldContext context{path, ""};
        for (auto& field : fields.fields()) {
            auto it = json->find(field.name);
            if (it == json->end())
                continue;
            if (!field.read(value, *it, context))
                engine::Log::Warning(path + ": " + field.name +
                                     " has the wrong type or range, keeping its default");
        }
        return value;
    }

private:
    static std::optional<nlohmann::json> LoadObject(const std::string& path);

    Config::ConfigData::GameConfig gameConfig_;
};

}  // namespace Manager
