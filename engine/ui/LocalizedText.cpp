/*
 * Fills the object's Text from a term of the localization table, putting parameter values in place
 * of their {name} markers. Describe and the setters only store the term and parameters; Apply
 * writes the text, on waking, when a setter asks for it, or on a language switch. Localization
 * reaches this object through a raw pointer, so the registration made in Awake has to be undone in
 * OnDestroy.
 */
#include "engine/ui/LocalizedText.h"

#include "engine/assets/JsonField.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/ChildPath.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"

namespace engine {

void LocalizedText::Describe(FieldList<LocalizedText>& f) {
    f("term", &LocalizedText::term);
    f.Custom("parameters", [](LocalizedText& t, const FieldValue& source, const FieldContext&) {
        const nlohmann::json& j = AsJson(source);
        if (!j.is_object())
            return false;
        for (auto& [k, v] : j.items()) {
            if (v.is_string()) {
                t.SetParameterValue(k, v.get<std::string>());
            } else if (v.is_number()) {
                // Numbers are kept as their JSON text, so 5 is stored as "5" and 2.5 as "2.5".
                t.SetParameterValue(k, v.dump());
            } else {
                // Entries read before the unsuitable one stay set.
                return false;
            }
        }
        return true;
    });
}

void LocalizedText::SetTerm(std::string_view key, bool apply) {
    term.assign(key);
    if (apply)
        Apply();
}

void LocalizedText::SetParameterValue(std::string_view name, std::string_view value, bool apply) {
    bool found = false;
    for (auto& [k, v] : params_) {
        if (k == name) {
            v.assign(value);
            found = true;
        }
    }
    if (!found)
        params_.emplace_back(std::string(name), std::string(value));
    if (apply)
        Apply();
}

// The view points into params_, so it holds only until the parameters change. An unknown name and
// a parameter set to empty text both give an empty view.
std::string_view LocalizedText::GetParameterValue(std::string_view name) const {
    for (auto& [k, v] : params_)
        if (k == name)
            return v;
    return {};
}

// Where "{name}" begins in s, from `from` on.
std::size_t LocalizedText::FindParameter(std::string_view s, std::string_view name,
                                         std::size_t from) {
    for (std::size_t at = s.find('{', from); at != std::string_view::npos;
         at = s.find('{', at + 1)) {
        // The closing brace must follow the name directly: looking for n in "{na} {n}" passes over
        // index 0 and returns 5.
        if (s.substr(at + 1, name.size()) == name && at + 1 + name.size() < s.size() &&
            s[at + 1 + name.size()] == '}')
            return at;
    }
    return std::string_view::npos;
}

void LocalizedText::Apply() {
    if (!gameObject())
        return;
    Localization& loc = Localization::Instance();
    Text* text = gameObject()->GetComponent<Text>();
    if (!text)
        return;
    if (term.empty())
        return;
    // Texts change in play (an award's coins, a count): the text is built in a buffer kept
    // from one change to the next.
    std::string& s = applied_;
    s.assign(loc.TranslationView(term));
    for (const auto& [name, value] : params_) {
        // The search resumes behind the inserted value, so a value holding its own marker cannot
        // loop forever. With n = "50", "Win {n}!" is replaced at 4 and searched again from 6.
        for (std::size_t at = FindParameter(s, name, 0); at != std::string::npos;
             at = FindParameter(s, name, at + value.size()))
            s.replace(at, name.size() + 2, value);
    }
    text->SetText(s);
}

// Only awoken components are told when they are destroyed, so only they stay registered.
void LocalizedText::Awake() {
    Localization::Instance().Register(this);
    registered_ = true;
    if (!gameObject()->GetComponent<Text>())
        Log::Warning(ObjectPath(gameObject()) + ": LocalizedText has no Text to write to");
    Apply();
}

void LocalizedText::OnDestroy() {
    if (registered_)
        Localization::Instance().Unregister(this);
    registered_ = false;
}

ENGINE_REGISTER_COMPONENT(LocalizedText)

}  // namespace engine
