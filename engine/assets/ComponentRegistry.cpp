#include "engine/assets/ComponentRegistry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentRegistry::Type* ComponentRegistry::Find(std::string_view name) const {
    for (auto& t : types_)
        if (t.name == name)
            return &t;
    return nullptr;
}

void ComponentRegistry::Add(Type type) {
    for (auto& t : types_) {
        if (t.name == type.name) {
            t = std::move(type);
            return;
        }
    }
    types_.push_back(std::move(type));
}

}  // namespace engine
