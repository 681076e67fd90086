#include "game/tables/ConfigManager.h"

#include "engine/assets/Resources.h"
#include "engine/core/JsonDepth.h"
#include "engine/run/Runtime.h"

namespace Manager {

ConfigManager& ConfigManager::Instance() {
    return engine::Runtime::Current().Get<ConfigManager>();
}

void ConfigManager::Init() {
    if (auto config = GetConfig<Config::ConfigData::GameConfig>("GameConfig")) {
        gameConfig_ = *config;
    } else {
        gameConfig_ = {};
        engine::Log::Error("Config/GameConfig could not be loaded, using the default values");
    }
}

std::optional<nlohmann::json> ConfigManager::LoadObject(const std::string& path) {
    const engine::TextAsset* asset = engine::Resources::Instance().LoadText(path);
    if (!asset)
        return std::nullopt;
    if (engine::JsonNestsDeeperThan(asset->text)) {
        engine::Log::Error(path + ": nested more than " + std::to_string(engine::kMaxJsonDepth) +
                           " levels deep");
        return std::nullopt;
    }
    nlohmann::json json = nlohmann::json::parse(asset->text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Error(path + ": not a JSON object");
        return std::nullopt;
    }
    return json;
}

}  // namespace Manager
