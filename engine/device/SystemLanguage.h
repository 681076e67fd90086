#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The device's system language, as the game asks for it. Chinese is split by script: the
// mainland and Singapore write simplified characters, Taiwan, Hong Kong and Macau traditional.
// Chinese itself is only ever a name the game may compare with; a locale gives one of the two.
enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Hindi,
    Unknown,
};

// "ChineseSimplified", "English", "Unknown", ...
std::string_view SystemLanguageName(SystemLanguage language);
// The language of a name as SystemLanguageName writes it; "Chinese" means ChineseSimplified, as
// the interface offers one Chinese only. Nullopt for a name it does not know.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name);
// The language of a POSIX locale name (language[_TERRITORY][.codeset][@modifier], also with a
// script such as zh_Hant_TW or dashes as in zh-TW). Unknown for "C", "POSIX" and anything else
// it does not know.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

}  // namespace engine
