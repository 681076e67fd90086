#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/FieldCodec.h"
#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Context handed to custom field readers: the file and object being loaded, for log lines.
struct FieldContext {
    std::string_view file;
    std::string_view objectPath;
};

// The fields a component type reads from a prefab. A component declares them in
//   static void Describe(engine::FieldList<MyComponent>& f) { f("radius", &MyComponent::radius); }
template <class T>
class FieldList {
public:
    struct Field {
        std::string name;
        std::function<bool(T&, const nlohmann::json&, const FieldContext&)> read;
    };

    // A data member of T (or of one of its bases) read with FieldCodec.
    template <class B, class M>
    FieldList& operator()(const char* name, M B::*member) {
        static_assert(std::is_base_of_v<B, T>);
        fields_.push_back({name, [member](T& t, const nlohmann::json& j, const FieldContext&) {
                               return FieldCodec<M>::Read(j, t.*member);
                           }});
        return *this;
    }
    // A field with its own reader; return false when the JSON is not acceptable.
    FieldList& Custom(const char* name,
                      std::function<bool(T&, const nlohmann::json&, const FieldContext&)> read) {
        fields_.push_back({name, std::move(read)});
        return *this;
    }

    std::vector<Field>& fields() { return fields_; }

private:
    std::vector<Field> fields_;
};

class Log;

// Component types that prefabs may carry, by type name. Engine and game components register
// themselves with ENGINE_REGISTER_COMPONENT in their source file. A second type registered under
// a taken name (two classes of one name in different namespaces) is an error: it is logged and
// the first registration is kept, so which type a prefab gets never depends on link order.
class ComponentRegistry {
public:
    struct Type {
        std::string name;
        std::function<std::unique_ptr<Component>()> create;
        // Applies every known field present in the JSON object; reports unknown or bad fields.
        std::function<void(Component&, const nlohmann::json&, const FieldContext&,
                           std::vector<std::string>& errors)>
            apply;
    };

    static ComponentRegistry& Global();

    // False when the name was taken.
    template <class T>
    bool Register(std::string name) {
        auto list = std::make_shared<FieldList<T>>();
        if constexpr (requires(FieldList<T> & f) { T::Describe(f); }) {
            T::Describe(*list);
        }
        Type type;
        type.name = std::move(name);
        type.create = [] { return std::make_unique<T>(); };
        type.apply = [list](Component& c, const nlohmann::json& j, const FieldContext& ctx,
                            std::vector<std::string>& errors) {
            T& t = static_cast<T&>(c);
            for (auto& [key, value] : j.items()) {
                if (key == "type" || key == "enabled")
                    continue;
                bool known = false;
                for (auto& field : list->fields()) {
                    if (field.name != key)
                        continue;
                    known = true;
                    if (!field.read(t, value, ctx))
                        errors.push_back("field '" + key + "' has a bad value");
                    break;
                }
                if (!known)
                    errors.push_back("unknown field '" + key + "'");
            }
        };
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
