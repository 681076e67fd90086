#pragma once

// For the units that read prefab JSON themselves: the value a field reader is handed is the JSON
// value in the prefab, seen through FieldValue so that the reader's declaration needs no JSON.

#include <nlohmann/json.hpp>

#include "engine/assets/FieldList.h"

namespace engine {

inline const nlohmann::json& AsJson(const FieldValue& value) {
    return reinterpret_cast<const nlohmann::json&>(value);
}

inline const FieldValue& AsFieldValue(const nlohmann::json& json) {
    return reinterpret_cast<const FieldValue&>(json);
}

}  // namespace engine
