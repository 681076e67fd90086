#include "engine/core/Unique.h"
#include "tests/support/PrefabText.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"

namespace testsupport {

engine::Unique<engine::Prefab> PrefabFromText(const std::string& json, std::string_view file) {
    return engine::Prefab::FromJson(nlohmann::json::parse(json), file,
                                    engine::Resources::Instance());
}

}  // namespace testsupport
