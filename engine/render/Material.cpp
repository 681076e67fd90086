/*
 * Builds materials from JSON text, with the damage from bad input kept as small as possible. A
 * file that cannot be opened gives no material, text that is rejected as a whole leaves the fields
 * untouched, and a single bad value costs only its own key.
 */
#include "engine/render/Material.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/Resources.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"

namespace engine {

Unique<Material> Material::LoadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return nullptr;
    std::stringstream ss;
    ss << in.rdbuf();
    auto material = MakeUnique<Material>();
    // Reports no failure back, so a file with unusable content still yields a material, with its
    // default values.
    material->ApplyJson(ss.str(), "material " + std::filesystem::path(file).filename().string());
    return material;
}

void Material::ApplyJson(const std::string& jsonText, const std::string& where) {
    // Checked on the raw text, so overly deep nesting never reaches the parser.
    if (JsonNestsDeeperThan(jsonText)) {
        Log::Error(where + ": nested more than " + std::to_string(kMaxJsonDepth) +
                   " levels deep, using a plain white material");
        return;
    }
    // The last argument turns off exceptions; malformed text comes back as a discarded value
    // instead.
    const nlohmann::json j = nlohmann::json::parse(jsonText, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error(where + ": malformed JSON, using a plain white material");
        return;
    }
    // Keys that are absent keep the material's current values.
    for (auto& [key, value] : j.items()) {
        bool ok = true;
        if (key == "color") {
            ok = FieldCodec<Color>::Read(value, color);
        } else if (key == "renderMode") {
            ok = FieldCodec<RenderMode>::Read(value, renderMode);
        } else if (key == "lit") {
            ok = FieldCodec<bool>::Read(value, lit);
        } else if (key == "mainTexture") {
            std::string path;
            ok = FieldCodec<std::string>::Read(value, path);
            // An empty path is accepted without a warning and leaves the current texture in place.
            if (ok && !path.empty()) {
                mainTexture = Resources::Instance().Load<Texture2D>(path);
                // Resources has logged the missing file once; the placeholder makes it visible.
                if (!mainTexture)
                    mainTexture = &RenderSystem::Instance().missingTexture();
            }
        } else {
            Log::Warning(where + ": unknown key '" + key + "' ignored");
            continue;
        }
        if (!ok)
            Log::Warning(where + ": '" + key + "' has a bad value, ignored");
    }
}

}  // namespace engine
