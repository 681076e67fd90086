/*
 * Looks a name up among the overrides first and asks the real environment only when there is no
 * entry. An entry without a value hides the real variable.
 */
#include "engine/device/Environment.h"

#include <cstdlib>

#include "engine/run/Runtime.h"

namespace engine {

Environment::Environment(Runtime&) {}

Environment& Environment::Instance() {
    return Runtime::Current().Get<Environment>();
}

std::optional<std::string> Environment::Get(std::string_view name) const {
    if (auto it = overrides_.find(name); it != overrides_.end()) {
        if (!it->second || it->second->empty())
            return std::nullopt;
        return it->second;
    }
    // getenv needs a terminated string, which a string_view does not promise, hence the copy.
    const char* value = std::getenv(std::string(name).c_str());
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

void Environment::Set(std::string_view name, std::string_view value) {
    overrides_[std::string(name)] = std::string(value);
}

void Environment::Unset(std::string_view name) {
    // Erasing the entry instead would let the real value show through.
    overrides_[std::string(name)] = std::nullopt;
}

void Environment::Clear(std::string_view name) {
    if (auto it = overrides_.find(name); it != overrides_.end())
        overrides_.erase(it);
}

}  // namespace engine
