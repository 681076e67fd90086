/*
 * Translates between language values, their fixed names and system locale strings by linear search
 * through two constant tables. Names go both ways through kNames; a locale is cut down to a
 * lower-case language code and looked up in kCodes. The codes listed as simplified Chinese take a
 * second step, which reads the rest of the locale for a script or territory. The tables are the
 * only state, so calls may come in any order.
 */
#include "engine/device/SystemLanguage.h"

#include <array>
#include <string>
#include <utility>

namespace engine {

namespace {

using L = SystemLanguage;

// The size is written by hand. Were it larger than the number of rows, the spare rows would be
// zero-filled as Afrikaans with an empty name, and SystemLanguageFromName would then find a
// language for an empty string.
constexpr std::array<std::pair<L, std::string_view>, 44> kNames{{
    {L::Afrikaans, "Afrikaans"},
    {L::Arabic, "Arabic"},
    {L::Basque, "Basque"},
    {L::Belarusian, "Belarusian"},
    {L::Bulgarian, "Bulgarian"},
    {L::Catalan, "Catalan"},
    {L::Chinese, "Chinese"},
    {L::Czech, "Czech"},
    {L::Danish, "Danish"},
    {L::Dutch, "Dutch"},
    {L::English, "English"},
    {L::Estonian, "Estonian"},
    {L::Faroese, "Faroese"},
    {L::Finnish, "Finnish"},
    {L::French, "French"},
    {L::German, "German"},
    {L::Greek, "Greek"},
    {L::Hebrew, "Hebrew"},
    {L::Hungarian, "Hungarian"},
    {L::Icelandic, "Icelandic"},
    {L::Indonesian, "Indonesian"},
    {L::Italian, "Italian"},
    {L::Japanese, "Japanese"},
    {L::Korean, "Korean"},
    {L::Latvian, "Latvian"},
    {L::Lithuanian, "Lithuanian"},
    {L::Norwegian, "Norwegian"},
    {L::Polish, "Polish"},
    {L::Portuguese, "Portuguese"},
    {L::Romanian, "Romanian"},
    {L::Russian, "Russian"},
    {L::SerboCroatian, "SerboCroatian"},
    {L::Slovak, "Slovak"},
    {L::Slovenian, "Slovenian"},
    {L::Spanish, "Spanish"},
    {L::Swedish, "Swedish"},
    {L::Thai, "Thai"},
    {L::Turkish, "Turkish"},
    {L::Ukrainian, "Ukrainian"},
    {L::Vietnamese, "Vietnamese"},
    {L::ChineseSimplified, "ChineseSimplified"},
    {L::ChineseTraditional, "ChineseTraditional"},
    {L::Hindi, "Hindi"},
    {L::Unknown, "Unknown"},
}};

// ISO 639 language codes (two letters, and the old or three-letter ones locales still carry).
constexpr std::array<std::pair<std::string_view, L>, 50> kCodes{{
    {"af", L::Afrikaans},
    {"ar", L::Arabic},
    {"eu", L::Basque},
    {"be", L::Belarusian},
    {"bg", L::Bulgarian},
    {"ca", L::Catalan},
    {"cs", L::Czech},
    {"da", L::Danish},
    {"nl", L::Dutch},
    {"en", L::English},
    {"et", L::Estonian},
    {"fo", L::Faroese},
    {"fi", L::Finnish},
    {"fr", L::French},
    {"de", L::German},
    {"el", L::Greek},
    {"he", L::Hebrew},
    {"iw", L::Hebrew},
    {"hu", L::Hungarian},
    {"is", L::Icelandic},
    {"id", L::Indonesian},
    {"in", L::Indonesian},
    {"it", L::Italian},
    {"ja", L::Japanese},
    {"ko", L::Korean},
    {"lv", L::Latvian},
    {"lt", L::Lithuanian},
    {"no", L::Norwegian},
    {"nb", L::Norwegian},
    {"nn", L::Norwegian},
    {"pl", L::Polish},
    {"pt", L::Portuguese},
    {"ro", L::Romanian},
    {"ru", L::Russian},
    {"sh", L::SerboCroatian},
    {"hr", L::SerboCroatian},
    {"sr", L::SerboCroatian},
    {"bs", L::SerboCroatian},
    {"sk", L::Slovak},
    {"sl", L::Slovenian},
    {"es", L::Spanish},
    {"sv", L::Swedish},
    {"th", L::Thai},
    {"tr", L::Turkish},
    {"uk", L::Ukrainian},
    {"vi", L::Vietnamese},
    {"hi", L::Hindi},
    {"zh", L::ChineseSimplified},
    {"cmn", L::ChineseSimplified},
    {"yue", L::ChineseTraditional},
}};

std::string Lower(std::string_view s) {
    std::string out(s);
    // Plain ASCII arithmetic, so the result does not depend on the C locale as tolower does.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Chinese by the rest of the locale: an explicit script wins, else the territory.
L ChineseOf(std::string_view rest) {
    // A territory is only remembered, because a script may still follow: for HK_Hans, HK selects
    // traditional, then Hans returns simplified. Other parts are skipped, and an empty rest gives
    // simplified.
    L byTerritory = L::ChineseSimplified;
    while (!rest.empty()) {
        const std::size_t cut = rest.find_first_of("_-");
        const std::string part = Lower(rest.substr(0, cut));
        // The last part has no separator: npos + 1 wraps to 0, so without the check rest would
        // stay whole and the loop would never end.
        rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
        if (part == "hant")
            return L::ChineseTraditional;
        if (part == "hans")
            return L::ChineseSimplified;
        if (part == "tw" || part == "hk" || part == "mo")
            byTerritory = L::ChineseTraditional;
    }
    return byTerritory;
}

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    for (const auto& [lang, name] : kNames)
        if (lang == language)
            return name;
    return "Unknown";
}

// Matching is exact, including case. Chinese is caught before the table, whose own row would
// return L::Chinese; Unknown is a listed name and gives L::Unknown, not nullopt.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name) {
    if (name == "Chinese")
        return L::ChineseSimplified;
    for (const auto& [lang, n] : kNames)
        if (n == name)
            return lang;
    return std::nullopt;
}

// zh_TW.UTF-8 is cut to zh_TW first, since the dash in the codeset is also a separator and the
// territory would be read as tw.utf. It then splits into zh and TW and ends as ChineseTraditional.
SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    // language[_TERRITORY][.codeset][@modifier]
    locale = locale.substr(0, locale.find_first_of(".@"));
    const std::size_t cut = locale.find_first_of("_-");
    const std::string language = Lower(locale.substr(0, cut));
    const std::string_view rest =
        cut == std::string_view::npos ? std::string_view{} : locale.substr(cut + 1);
    for (const auto& [code, lang] : kCodes) {
        if (code != language)
            continue;
        // zh and cmn are listed as simplified and refined here; yue is listed as traditional and
        // keeps that whatever follows it.
        return lang == L::ChineseSimplified ? ChineseOf(rest) : lang;
    }
    return L::Unknown;
}

}  // namespace engine
