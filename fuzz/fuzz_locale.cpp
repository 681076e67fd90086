// Locale strings (LC_ALL, LC_MESSAGES, LANG) and language names: whatever the text, it names
// one language, and that language's name reads back as it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "engine/device/SystemLanguage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::SystemLanguage fromLocale = engine::SystemLanguageFromLocale(text);
    // A locale gives one of the two scripts, never the bare name the game only compares with.
    if (fromLocale == engine::SystemLanguage::Chinese)
        std::abort();
    const std::string_view name = engine::SystemLanguageName(fromLocale);
    if (name.empty() || engine::SystemLanguageFromName(name) != fromLocale)
        std::abort();
    if (const std::optional<engine::SystemLanguage> named = engine::SystemLanguageFromName(text)) {
        const std::string_view back = engine::SystemLanguageName(*named);
        if (back.empty() || engine::SystemLanguageFromName(back) != *named)
            std::abort();
    }
    return 0;
}
