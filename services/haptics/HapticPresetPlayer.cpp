/*
 * Reads a list of haptic patterns from JSON and plays one of them by its position. Describe
 * registers the reader for the "presets" field, which builds the list through ReadPattern;
 * PlayPreset checks the position and hands the pattern to Haptics.
 */
#include "services/haptics/HapticPresetPlayer.h"

#include <string>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/JsonField.h"
#include "engine/core/Log.h"
#include "services/haptics/Haptics.h"

namespace services {

namespace {

// A preset is {"name": "...", "pulses": [[time, duration, intensity, sharpness], ...]}.
bool ReadPattern(const nlohmann::json& j, HapticPattern& out) {
    if (!j.is_object() || !j.contains("pulses") || !j["pulses"].is_array())
        return false;
    // Built aside and moved out at the end, so a refused preset leaves out untouched.
    HapticPattern p;
    // The name may be missing and then stays empty, but one that is not a string refuses the
    // preset.
    if (j.contains("name")) {
        if (!j["name"].is_string())
            return false;
        p.name = j["name"].get<std::string>();
    }
    for (const auto& pulse : j["pulses"]) {
        if (!pulse.is_array() || pulse.size() != 4)
            return false;
        // Read as the fields read numbers: one beyond a float, or infinite, is refused.
        float v[4];
        for (std::size_t i = 0; i < 4; ++i)
            if (!engine::FieldCodec<float>::Read(pulse[i], v[i]))
                return false;
        p.pulses.push_back({v[0], v[1], v[2], v[3]});
    }
    out = std::move(p);
    return true;
}

}  // namespace

void HapticPresetPlayer::Describe(engine::FieldList<HapticPresetPlayer>& f) {
    f.Custom("presets", [](HapticPresetPlayer& player, const engine::FieldValue& source,
                           const engine::FieldContext&) {
        const nlohmann::json& j = engine::AsJson(source);
        if (!j.is_array())
            return false;
        // All or nothing: a single bad preset refuses the field, and the player keeps the list it
        // had.
        std::vector<HapticPattern> list(j.size());
        for (std::size_t i = 0; i < j.size(); ++i)
            if (!ReadPattern(j[i], list[i]))
                return false;
        player.presets = std::move(list);
        return true;
    });
}

void HapticPresetPlayer::PlayPreset(int index) {
    // Negative positions must be caught before the cast below, which would turn -1 into a huge
    // index.
    if (index < 0 || index >= presetCount()) {
        engine::Log::Warning("haptics: no preset " + std::to_string(index) + " (the list has " +
                             std::to_string(presetCount()) + ")");
        return;
    }
    Haptics::Instance().PlayPattern(presets[static_cast<std::size_t>(index)], index);
}

ENGINE_REGISTER_COMPONENT(HapticPresetPlayer)

}  // namespace services
