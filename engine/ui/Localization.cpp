/*
 * Parses CSV text into a map from term key to one cell per language and answers lookups through
 * the index of the current language. The queries and the language switch call EnsureLoaded first,
 * so the resource is read on demand; a table given to LoadCsv beforehand takes its place. current_
 * and currentName_ change together, and the name is what carries a choice over to a new table.
 * LoadCsv does not refresh registered texts; only SetCurrentLanguage does.
 */
#include "engine/ui/Localization.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/run/Runtime.h"
#include "engine/ui/LocalizedText.h"

namespace engine {

// Makes one pass with a flag for being inside quotes, where commas and line breaks are plain text
// and a doubled quote stands for one. The line a,"b,""c""" gives the cells a and b,"c".
std::vector<std::vector<std::string>> ParseCsv(std::string_view csv) {
    std::vector<std::vector<std::string>> rows;
    if (csv.substr(0, 3) == "\xEF\xBB\xBF")
        csv.remove_prefix(3);
    std::vector<std::string> row;
    std::string cell;
    bool quoted = false;
    // Tells a blank line, which yields no row, from a line holding just "", which yields a row
    // with one empty cell.
    bool rowHasContent = false;
    for (std::size_t i = 0; i < csv.size(); ++i) {
        const char c = csv[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < csv.size() && csv[i + 1] == '"') {
                    cell += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            rowHasContent = true;
        } else if (c == ',') {
            row.push_back(std::move(cell));
            // A moved-from string has an unspecified value, so it is cleared before the next cell
            // is collected.
            cell.clear();
            rowHasContent = true;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n')
                ++i;
            if (rowHasContent || !cell.empty()) {
                row.push_back(std::move(cell));
                rows.push_back(std::move(row));
            }
            row.clear();
            cell.clear();
            rowHasContent = false;
        } else {
            cell += c;
            rowHasContent = true;
        }
    }
    // Stores a last row that has no line break after it. A quote left open also ends here, with
    // the rest of the text in its cell.
    if (rowHasContent || !cell.empty()) {
        row.push_back(std::move(cell));
        rows.push_back(std::move(row));
    }
    return rows;
}

Localization::Localization(Runtime& runtime) : runtime_(runtime) {}

Localization& Localization::Instance() {
    return Runtime::Current().Get<Localization>();
}

bool Localization::LoadCsv(std::string_view csv, std::string_view sourceName) {
    // Set even if the text turns out to have no header, so a later query does not load the
    // resource over this result.
    loaded_ = true;
    languages_.clear();
    terms_.clear();
    missingLogged_.clear();
    const auto rows = ParseCsv(csv);
    if (rows.empty() || rows.front().size() < 2) {
        runtime_.log().Write(LogLevel::Error,
                             std::string(sourceName) + ": no header row \"Key,<language>...\"");
        current_ = 0;
        currentName_.clear();
        return false;
    }
    languages_.assign(rows.front().begin() + 1, rows.front().end());
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const auto& row = rows[r];
        if (row.empty() || row[0].empty()) {
            // The number counts parsed rows with the header as 1; blank lines are not counted, and
            // a quoted cell may span several lines.
            runtime_.log().Write(LogLevel::Warning, std::string(sourceName) + ": row " +
                                                        std::to_string(r + 1) +
                                                        " has no key, skipped");
            continue;
        }
        std::vector<std::string> values(row.begin() + 1, row.end());
        // Pads short rows with empty cells and drops surplus ones, so an index into languages_ is
        // valid in every row.
        values.resize(languages_.size());
        if (!terms_.emplace(row[0], std::move(values)).second)
            runtime_.log().Write(LogLevel::Warning, std::string(sourceName) + ": term '" + row[0] +
                                                        "' appears twice; the first one is kept");
    }
    // Keep the language that was chosen if the new table has it too.
    auto it = std::find(languages_.begin(), languages_.end(), currentName_);
    current_ = it == languages_.end() ? 0 : static_cast<std::size_t>(it - languages_.begin());
    currentName_ = languages_[current_];
    return true;
}

void Localization::EnsureLoaded() {
    if (loaded_)
        return;
    // Set before the attempt, so a missing resource is reported once and not at every lookup.
    loaded_ = true;
    TextAsset* text = Resources::Instance().LoadText(kTermsPath);
    if (!text) {
        runtime_.log().Write(LogLevel::Error, std::string("localization: ") + kTermsPath +
                                                  " not found; texts show their keys");
        return;
    }
    LoadCsv(text->text, kTermsPath);
}

const std::vector<std::string>& Localization::languages() {
    EnsureLoaded();
    return languages_;
}

const std::string& Localization::CurrentLanguage() {
    EnsureLoaded();
    return currentName_;
}

bool Localization::SetCurrentLanguage(std::string_view language) {
    EnsureLoaded();
    auto it = std::find(languages_.begin(), languages_.end(), language);
    if (it == languages_.end()) {
        runtime_.log().Write(LogLevel::Warning,
                             "localization: no language '" + std::string(language) + "'");
        return false;
    }
    current_ = static_cast<std::size_t>(it - languages_.begin());
    currentName_ = *it;
    // Texts are updated before the event, so listeners find them in the new language. Choosing the
    // language already in use also runs both steps.
    for (std::size_t i = 0; i < texts_.size(); ++i)
        texts_[i]->Apply();
    onLanguageChanged.Raise(currentName_);
    return true;
}

bool Localization::HasTerm(std::string_view key) {
    EnsureLoaded();
    // True for a key whose cells are all empty as well, although its translation is then the key
    // itself.
    return terms_.find(key) != terms_.end();
}

std::string Localization::GetTranslation(std::string_view key) {
    return std::string(TranslationView(key));
}

// The result borrows its characters: from the table, where LoadCsv invalidates them, or from the
// caller's key, which must then outlive the view. With the cells "Start" and "" and the second
// language current, the result is "Start"; if both are empty it is the key, without a warning.
std::string_view Localization::TranslationView(std::string_view key) {
    EnsureLoaded();
    auto it = terms_.find(key);
    if (it == terms_.end()) {
        if (std::find(missingLogged_.begin(), missingLogged_.end(), key) == missingLogged_.end()) {
            missingLogged_.emplace_back(key);
            runtime_.log().Write(LogLevel::Warning,
                                 "localization: no term '" + std::string(key) + "'");
        }
        return key;
    }
    const auto& values = it->second;
    if (current_ < values.size() && !values[current_].empty())
        return values[current_];
    if (!values.empty() && !values[0].empty())
        return values[0];
    return key;
}

void Localization::Register(LocalizedText* text) {
    // A text registered twice is kept once, so a switch applies it once and one Unregister is
    // enough.
    if (std::find(texts_.begin(), texts_.end(), text) == texts_.end())
        texts_.push_back(text);
}

void Localization::Unregister(LocalizedText* text) {
    std::erase(texts_, text);
}

}  // namespace engine
