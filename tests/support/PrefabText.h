#pragma once

#include <string>
#include <string_view>

#include "engine/assets/Prefab.h"
#include "engine/core/Unique.h"

namespace testsupport {

// A prefab read from its JSON text against the current runtime's resources. The text is parsed
// in the support library, so the tests that build their trees from text compile without the
// JSON library; text that is not JSON throws, as the parser does.
engine::Unique<engine::Prefab> PrefabFromText(const std::string& json, std::string_view file);

}  // namespace testsupport
