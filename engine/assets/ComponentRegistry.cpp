/*
 * Keeps the table that turns a component's type name in a prefab into a factory and a list of
 * field readers. Types are added during static initialisation; the prefab loader then looks one up
 * and has it apply a JSON object to a component.
 */
#include "engine/assets/ComponentRegistry.h"

#include "engine/assets/JsonField.h"
#include "engine/core/Log.h"

namespace engine {

// A function-local static is built on first use, so registrations from other units' static
// initialisers find it ready whatever their order.
ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

// The component must be of the type this entry was registered for, since the readers cast to it
// unchecked. A bad or unknown field adds an error and the remaining keys are still applied.
void ComponentRegistry::Type::Apply(Component& c, const FieldValue& object, const FieldContext& ctx,
                                    std::vector<std::string>& errors) const {
    for (auto& [key, value] : AsJson(object).items()) {
        // The prefab builder handles these two keys itself.
        if (key == "type" || key == "enabled")
            continue;
        bool known = false;
        for (const Field& field : fields) {
            if (field.name != key)
                continue;
            known = true;
            if (!field.read(c, AsFieldValue(value), ctx))
                errors.push_back("field '" + key + "' has a bad value");
            break;
        }
        if (!known)
            errors.push_back("unknown field '" + key + "'");
    }
}

// The pointer aims into types_, so a later registration may invalidate it.
const ComponentRegistry::Type* ComponentRegistry::Find(std::string_view name) const {
    for (auto& t : types_)
        if (t.name == name)
            return &t;
    return nullptr;
}

bool ComponentRegistry::Add(Type type) {
    if (Find(type.name)) {
        problems_.push_back("component type '" + type.name +
                            "' is registered twice; the first registration is kept");
        Log::Error(problems_.back());
        return false;
    }
    types_.push_back(std::move(type));
    return true;
}

void ComponentRegistry::ReportProblems(Log& log) const {
    for (const std::string& p : problems_)
        log.Write(LogLevel::Error, p);
}

}  // namespace engine
