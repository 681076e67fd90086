/*
 * Fills plain structs from JSON configuration assets. GetConfig hands ReadMembers the struct's
 * described field names and a callback; ReadMembers loads and checks the asset, then passes each
 * member it finds to that callback. Until Init has run, GetGameConfig returns the built-in
 * defaults.
 */
#include "game/tables/ConfigManager.h"

#include "engine/assets/JsonField.h"
#include "engine/assets/Resources.h"
#include "engine/core/JsonDepth.h"
#include "engine/run/Runtime.h"
#include "engine/run/Single.h"

namespace Manager {

ConfigManager& ConfigManager::Instance() {
    return engine::Single<ConfigManager>::Get();
}

void ConfigManager::Init() {
    if (auto config = GetConfig<Config::ConfigData::GameConfig>("GameConfig")) {
        gameConfig_ = *config;
    } else {
        // Clears what an earlier Init may have loaded, so a failure means defaults, not old
        // values.
        gameConfig_ = {};
        engine::Log::Error("Config/GameConfig could not be loaded, using the default values");
    }
}

bool ConfigManager::ReadMembers(
    const std::string& path, const std::vector<std::string_view>& names,
    const engine::Function<bool(std::size_t, const engine::FieldValue&)>& read) {
    const engine::TextAsset* asset = engine::Resources::Instance().LoadText(path);
    if (!asset)
        return false;
    // Checked on the raw text, before the parser has to follow the nesting.
    if (engine::JsonNestsDeeperThan(asset->text)) {
        engine::Log::Error(path + ": nested more than " + std::to_string(engine::kMaxJsonDepth) +
                           " levels deep");
        return false;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value.
    const nlohmann::json json = nlohmann::json::parse(asset->text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Error(path + ": not a JSON object");
        return false;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The index i is what GetConfig uses to pick the field, so names must keep the order of
        // its fields.
        auto it = json.find(names[i]);
        if (it == json.end())
            continue;
        if (!read(i, engine::AsFieldValue(*it)))
            engine::Log::Warning(path + ": " + std::string(names[i]) +
                                 " has the wrong type or range, keeping its default");
    }
    return true;
}

}  // namespace Manager
