#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace engine {

// Shows a term of the term table in the object's Text, in the current language, with named
// parameters: "{GetValue}" in the translation is replaced by the parameter GetValue. Applies
// itself when it wakes and whenever the language changes; after changing a parameter, Apply()
// (or pass apply = true).
class LocalizedText : public ComponentOf<LocalizedText> {
public:
    std::string term;

    static void Describe(FieldList<LocalizedText>& f);

    void SetTerm(std::string_view key, bool apply = true);
    void SetParameterValue(std::string_view name, std::string_view value, bool apply = false);
    std::string_view GetParameterValue(std::string_view name) const;
    // Writes the translation, parameters filled in, into the Text on the same object.
    void Apply();

    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<std::pair<std::string, std::string>> params_;
    Transient<bool> registered_ = false;
};

}  // namespace engine
