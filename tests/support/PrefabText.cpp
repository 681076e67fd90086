/*
 * Parses JSON text and builds a prefab from it, resolving against the shared Resources instance,
 * whose root the test fixture sets.
 */
#include "tests/support/PrefabText.h"

#include <nlohmann/json.hpp>

#include "engine/assets/JsonField.h"
#include "engine/assets/Resources.h"

namespace testsupport {

engine::Unique<engine::Prefab> PrefabFromText(const std::string& json, std::string_view file) {
    return engine::Prefab::FromJson(engine::AsFieldValue(nlohmann::json::parse(json)), file,
                                    engine::Resources::Instance());
}

}  // namespace testsupport
