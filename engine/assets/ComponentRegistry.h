#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Function.h"
#include "engine/core/Unique.h"

namespace engine {

class GameObject;

class Log;

// Component types that prefabs may carry, by type name. Engine and game components register
// themselves with ENGINE_REGISTER_COMPONENT in their source file. A second type registered under
// a taken name (two classes of one name in different namespaces) is an error: it is logged and
// the first registration is kept, so which type a prefab gets never depends on link order.
class ComponentRegistry {
public:
    struct Field {
        std::string name;
        Function<bool(Component&, const FieldValue&, const FieldContext&)> read;
    };
    struct Type {
        std::string name;
        Function<Unique<Component>()> create;
        std::vector<Field> fields;

        // Applies every known field present in the JSON object (a FieldValue); reports unknown or
        // bad fields.
        void Apply(Component& c, const FieldValue& j, const FieldContext& ctx,
                   std::vector<std::string>& errors) const;
    };

    static ComponentRegistry& Global();

    // False when the name was taken.
    template <class T>
    bool Register(std::string name) {
        FieldList<T> list;
        if constexpr (requires(FieldList<T> & f) { T::Describe(f); }) {
            T::Describe(list);
        }
        Type type;
        type.name = std::move(name);
        type.create = [] { return MakeUnique<T>(); };
        for (auto& field : list.fields())
            type.fields.push_back({std::move(field.name),
                                   [read = std::move(field.read)](Component& c, const FieldValue& j,
                                                                  const FieldContext& ctx) {
                                       return read(static_cast<T&>(c), j, ctx);
                                   }});
        return Add(std::move(type));
    }

    const Type* Find(std::string_view name) const;

    // Registrations run before any runtime exists, so their errors are kept and written to each
    // runtime's log as its resources start.
    const std::vector<std::string>& problems() const { return problems_; }
    void ReportProblems(Log& log) const;

private:
    bool Add(Type type);
    std::vector<Type> types_;
    std::vector<std::string> problems_;
};

#define ENGINE_REGISTER_COMPONENT(T)                           \
    namespace {                                                \
    [[maybe_unused]] const bool kRegistered##T =               \
        ::engine::ComponentRegistry::Global().Register<T>(#T); \
    }

}  // namespace engine
