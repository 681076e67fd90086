#include "engine/device/JavaStandInClass.h"

#include "engine/core/Shared.h"

namespace engine {

void JavaStandInClass::StaticMethod(std::string name, JavaMethod fn) {
    statics_[std::move(name)] = std::move(fn);
}

void JavaStandInClass::StaticField(std::string name, JavaValue value) {
    fields_[std::move(name)] = std::move(value);
}

std::optional<JavaValue> JavaStandInClass::CallStatic(std::string_view method, JavaArgs args) {
    auto it = statics_.find(method);
    if (it == statics_.end() || !it->second)
        return std::nullopt;
    return it->second(args);
}

std::optional<JavaValue> JavaStandInClass::GetStatic(std::string_view field) {
    auto it = fields_.find(field);
    if (it == fields_.end())
        return std::nullopt;
    return it->second;
}

std::optional<Shared<JavaStandInObject>> JavaStandInClass::New(JavaArgs args) {
    if (!constructor_)
        return std::nullopt;
    return constructor_(args);
}

}  // namespace engine
