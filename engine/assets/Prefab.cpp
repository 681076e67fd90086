#include "engine/assets/Prefab.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

using nlohmann::json;

struct Builder {
    Prefab& prefab;
    std::string_view file;
    Resources& resources;

    void Problem(const std::string& objectPath, const std::string& what) {
        Log::Error("prefab " + std::string(file) + ": " + objectPath + ": " + what);
    }

    GameObject* CloneInto(const GameObject* src, Transform* parent) {
        return CopyTree(src, parent,
                        [this](std::string_view name) { return prefab.CreateObject(name); });
    }

    template <class T>
    bool ReadValue(const json& node, const char* key, T& out, const std::string& objectPath) {
        auto it = node.find(key);
        if (it == node.end())
            return false;
        if (!FieldCodec<T>::Read(*it, out)) {
            Problem(objectPath, std::string("field '") + key + "' has a bad value");
            return false;
        }
        return true;
    }

    GameObject* Build(const json& node, Transform* parent, const std::string& parentPath) {
        if (!node.is_object()) {
            Problem(parentPath.empty() ? "<root>" : parentPath,
                    "a child is not an object, skipped");
            return nullptr;
        }
        std::string name = "GameObject";
        GameObject* go = nullptr;
        if (auto nested = node.find("prefab"); nested != node.end()) {
            Prefab* source =
                nested->is_string() ? resources.LoadPrefab(nested->get<std::string>()) : nullptr;
            if (source && source->root()) {
                go = CloneInto(source->root(), parent);
                name = go->name;
            } else {
                Problem(parentPath.empty() ? "<root>" : parentPath,
                        "nested prefab " +
                            (nested->is_string() ? nested->get<std::string>()
                                                 : std::string("<not a path>")) +
                            " could not be loaded");
            }
        }
        const std::string pathForErrors =
            (parentPath.empty() ? "" : parentPath + "/") +
            (node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>()
                                                               : name);
        ReadValue(node, "name", name, pathForErrors);
        if (!go) {
            go = prefab.CreateObject(name);
            if (parent)
                go->transform()->SetParent(parent, false);
        }
        go->name = name;
        ReadValue(node, "tag", go->tag, pathForErrors);
        ReadValue(node, "layer", go->layer, pathForErrors);
        bool active = go->activeSelf();
        if (ReadValue(node, "active", active, pathForErrors))
            go->SetActive(active);

        Transform* t = go->transform();
        Vector3 v;
        if (ReadValue(node, "position", v, pathForErrors))
            t->SetLocalPosition(v);
        Quaternion q;
        if (ReadValue(node, "rotation", q, pathForErrors))
            t->SetLocalRotation(q);
        if (ReadValue(node, "scale", v, pathForErrors))
            t->SetLocalScale(v);

        if (auto comps = node.find("components"); comps != node.end()) {
            if (!comps->is_array()) {
                Problem(pathForErrors, "'components' is not a list");
            } else {
                for (const json& c : *comps)
                    AddComponent(go, c, pathForErrors);
            }
        }
        if (auto kids = node.find("children"); kids != node.end()) {
            if (!kids->is_array()) {
                Problem(pathForErrors, "'children' is not a list");
            } else {
                for (const json& k : *kids)
                    Build(k, t, pathForErrors);
            }
        }
        return go;
    }

    void AddComponent(GameObject* go, const json& c, const std::string& objectPath) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Problem(objectPath, "a component without a type name, skipped");
            return;
        }
        const std::string typeName = c["type"].get<std::string>();
        const ComponentRegistry::Type* type = ComponentRegistry::Global().Find(typeName);
        if (!type) {
            Problem(objectPath, "unknown component type '" + typeName + "', skipped");
            return;
        }
        // A component type the object already has (from a nested prefab) is updated in place.
        Component* target = nullptr;
        const auto probe = type->create();
        for (auto& existing : go->components()) {
            if (typeid(*existing) == typeid(*probe)) {
                target = existing.get();
                break;
            }
        }
        if (!target)
            target = go->Attach(type->create());
        std::vector<std::string> errors;
        type->apply(*target, c, FieldContext{file, objectPath}, errors);
        if (auto en = c.find("enabled"); en != c.end()) {
            if (en->is_boolean()) {
                target->SetEnabled(en->get<bool>());
            } else {
                errors.push_back("field 'enabled' has a bad value");
            }
        }
        for (const auto& e : errors)
            Problem(objectPath, typeName + ": " + e);
    }
};

}  // namespace

GameObject* Prefab::CreateObject(std::string_view name) {
    objects_.push_back(Scene::CreateDetached(name));
    return objects_.back().get();
}

std::unique_ptr<Prefab> Prefab::FromJson(const json& json, std::string_view file,
                                         Resources& resources) {
    auto prefab = std::make_unique<Prefab>();
    Builder builder{*prefab, file, resources};
    prefab->root_ = builder.Build(json, nullptr, "");
    return prefab;
}

}  // namespace engine
