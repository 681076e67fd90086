// The term table (Localization/Terms.csv): whatever it holds, it loads or is refused for want
// of a header, every language of its header can be chosen, and every term, its parameters
// filled in, comes back as text in each of them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/run/Runtime.h"
#include "engine/ui/Localization.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Text.h"

namespace {

constexpr std::size_t kMaxLookups = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Runtime runtime;
    const std::string_view csv(reinterpret_cast<const char*>(data), size);
    auto& terms = runtime.Get<engine::Localization>();
    const bool loaded = terms.LoadCsv(csv, "fuzz");
    if (!loaded && !terms.languages().empty())
        std::abort();
    // The keys as the reader sees them: the first cell of each row after the header.
    std::vector<std::string> keys;
    for (const auto& row : engine::ParseCsv(csv)) {
        if (!row.empty() && keys.size() < kMaxLookups)
            keys.push_back(row.front());
    }
    engine::GameObject* go = engine::GameObject::Create("Label");
    go->AddComponent<engine::Text>();
    auto* label = go->AddComponent<engine::LocalizedText>();
    const std::vector<std::string> languages = terms.languages();
    for (const std::string& language : languages) {
        if (!terms.SetCurrentLanguage(language))
            std::abort();
        for (const std::string& key : keys) {
            if (terms.HasTerm(key) && terms.TranslationView(key) != terms.GetTranslation(key))
                std::abort();
            label->SetParameterValue("GetValue", "{GetValue}");
            label->SetTerm(key);
        }
    }
    return 0;
}
