#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class LocalizedText;
class Runtime;

// The term table of one runtime: a CSV resource with a header "Key,<language>,<language>..."
// (quoted cells may hold commas, quotes and line breaks), loaded from "Localization/Terms" on
// first use. Switching the current language re-applies every localized text at once.
class Localization {
public:
    static constexpr const char* kTermsPath = "Localization/Terms";

    explicit Localization(Runtime& runtime);
    static Localization& Instance();

    // Replaces the table with CSV text; returns false (keeping an empty table) when it has no
    // header. Bad rows are logged and skipped.
    bool LoadCsv(std::string_view csv, std::string_view sourceName = "terms");

    const std::vector<std::string>& languages();
    const std::string& CurrentLanguage();
    // Switches by language name ("Chinese", "English"); an unknown name is logged and ignored.
    // Returns whether the name is a language of the table.
    bool SetCurrentLanguage(std::string_view language);
    bool HasTerm(std::string_view key);

    // The term in the current language; a missing term gives its key and is logged once, an
    // empty cell falls back to the first language.
    std::string GetTranslation(std::string_view key);
    // The same, without a copy: a view of the table's text (or of `key` when it is missing).
    std::string_view TranslationView(std::string_view key);

    // Raised after the language changed and every localized text was re-applied.
    Event<const std::string&> onLanguageChanged;

    // Localized texts register themselves so that a language switch reaches them all, shown or
    // hidden.
    void Register(LocalizedText* text);
    void Unregister(LocalizedText* text);

private:
    void EnsureLoaded();

    Runtime& runtime_;
    bool loaded_ = false;
    std::vector<std::string> languages_;
    std::map<std::string, std::vector<std::string>, std::less<>> terms_;
    std::size_t current_ = 0;
    std::string currentName_;
    std::vector<std::string> missingLogged_;
    std::vector<LocalizedText*> texts_;
};

// Splits CSV text into rows of cells (RFC 4180 quoting, CRLF or LF line ends, a leading UTF-8
// byte order mark ignored).
std::vector<std::vector<std::string>> ParseCsv(std::string_view csv);

}  // namespace engine
