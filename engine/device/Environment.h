#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Runtime;

// The process environment as the engine reads it (locale, per-user folders). Tests and tools
// override single variables here instead of changing the real environment, which every runtime
// of the process shares.
class Environment {
public:
    explicit Environment(Runtime& runtime);
    static Environment& Instance();

    // The variable's value; nullopt when it is unset or set to the empty text.
    std::optional<std::string> Get(std::string_view name) const;

    // Makes Get answer value for name from now on, whatever the real environment says.
    void Set(std::string_view name, std::string_view value);
    // Makes Get treat name as unset.
    void Unset(std::string_view name);
    // Goes back to the real environment for name.
    void Clear(std::string_view name);

private:
    std::map<std::string, std::optional<std::string>, std::less<>> overrides_;
};

}  // namespace engine
