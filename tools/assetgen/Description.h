#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/assetgen/Color.h"

namespace assetgen {

// One description file under assets/Art, with readers that name the file and the key when a
// value is missing or of the wrong kind (the build then stops with that message).
class Description {
public:
    static nlohmann::json Load(const std::filesystem::path& file);

    static Color ColorAt(const nlohmann::json& j, const char* key);
    static Color ColorOr(const nlohmann::json& j, const char* key, Color fallback);
    static int IntAt(const nlohmann::json& j, const char* key, int min, int max);
    static double NumberAt(const nlohmann::json& j, const char* key, double min, double max);
    static double NumberOr(const nlohmann::json& j, const char* key, double fallback);
    static std::string StringAt(const nlohmann::json& j, const char* key);
    static std::string StringOr(const nlohmann::json& j, const char* key, std::string fallback);
    static const nlohmann::json& ArrayAt(const nlohmann::json& j, const char* key);
};

}  // namespace assetgen
