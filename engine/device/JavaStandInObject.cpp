/*
 * Answers calls and field reads from per-object tables, where registering a name again replaces
 * the earlier entry.
 */
#include "engine/device/JavaStandInObject.h"

namespace engine {

// Before the bridge has numbered the object the id is 0, as in android.content.Intent#0.
std::string JavaStandInObject::Label() const {
    return className_ + "#" + std::to_string(id_);
}

void JavaStandInObject::Method(std::string name, JavaMethod fn) {
    methods_[std::move(name)] = std::move(fn);
}

void JavaStandInObject::Field(std::string name, JavaValue value) {
    fields_[std::move(name)] = std::move(value);
}

std::optional<JavaValue> JavaStandInObject::Call(std::string_view method, JavaArgs args) {
    auto it = methods_.find(method);
    // An empty function counts as no method, since calling it would throw.
    if (it == methods_.end() || !it->second)
        return std::nullopt;
    return it->second(args);
}

std::optional<JavaValue> JavaStandInObject::GetField(std::string_view field) {
    auto it = fields_.find(field);
    if (it == fields_.end())
        return std::nullopt;
    return it->second;
}

}  // namespace engine
