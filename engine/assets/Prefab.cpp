/*
 * Turns prefab JSON into a tree of detached objects owned by a Prefab. FromJson makes a Builder,
 * whose Build handles one node at a time: it clones a nested prefab or creates an object, applies
 * the node's own fields, then its components, then recurses into its children. Ordinary mistakes
 * are logged and skipped, but going over a depth or object limit refuses the whole prefab. Nested
 * files are loaded through Resources by builders of their own, so the thread-local values carry
 * depth and refusal between them.
 */
#include "engine/assets/Prefab.h"

#include <nlohmann/json.hpp>
#include <typeinfo>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/JsonField.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

using nlohmann::json;

// A nested prefab is built, by a builder of its own, while the prefab around it is: this is how
// deep the object being built sits below the root of the outermost one, so that a chain of files
// each nesting the next counts as one deep tree.
thread_local int tNestingDepth = 0;
// Builders at work, the outermost one's included: a file that nests another at its root adds no
// level to the tree but does add one to the chain being loaded.
thread_local int tBuilders = 0;
// Set when a prefab is refused for a limit, so that every prefab around it is refused too
// rather than loaded with a hole.
thread_local bool tLimitRefused = false;

struct Builder {
    Prefab& prefab;
    std::string_view file;
    Resources& resources;
    // Captured when the builder is made, so LoadNested must set tNestingDepth before it asks for
    // the nested file. It stays 0 for the outermost prefab.
    const int baseDepth = tNestingDepth;
    // Deepest level reached so far, counting the levels inside cloned prefabs.
    int height = 0;
    bool refused = false;

    void Problem(const std::string& objectPath, const std::string& what) {
        Log::Error("prefab " + std::string(file) + ": " + objectPath + ": " + what);
    }

    // Gives up on the whole prefab. Said once, by the prefab that went over the limit.
    void Refuse(const std::string& why) {
        // tLimitRefused is already set when the refusal came from a nested prefab, which keeps the
        // outer ones from logging it again.
        if (!refused && !tLimitRefused)
            Log::Error("prefab " + std::string(file) + ": " + why + "; refused");
        refused = true;
        tLimitRefused = true;
    }

    // Asked before anything is created. With 19990 objects built, a nested prefab of 10 still fits
    // and one of 11 refuses the file.
    bool RoomFor(std::size_t objects) {
        if (prefab.objectCount() + objects <= Prefab::kMaxObjects)
            return true;
        Refuse("more than " + std::to_string(Prefab::kMaxObjects) + " objects");
        return false;
    }

    // Tests whether a subtree of this many levels fits with its top at the given depth. With
    // baseDepth 2, a node at depth 3 sits on overall level 5, so it may hold at most 60 levels,
    // itself included.
    bool DeepEnoughFor(int levels, int depth) {
        if (baseDepth + depth - 1 + levels <= Prefab::kMaxDepth)
            return true;
        Refuse("nested more than " + std::to_string(Prefab::kMaxDepth) + " levels deep");
        return false;
    }

    Prefab* LoadNested(const std::string& path, int depth) {
        const int outer = tNestingDepth;
        // The nested root takes the place of the current node, hence the minus one: a node at
        // depth 3 of the outermost file gives a base of 2, and the nested root at depth 1 is again
        // on level 3.
        tNestingDepth = baseDepth + depth - 1;
        Prefab* source = resources.LoadPrefab(path);
        tNestingDepth = outer;
        // Takes over a refusal from further in; the empty reason is never printed because the flag
        // is already set.
        if (tLimitRefused)
            Refuse("");
        return source;
    }

    // Objects are made through CreateObject so that this prefab owns the copies and they count
    // towards its limit. The source prefab is left unchanged.
    GameObject* CloneInto(const GameObject* src, Transform* parent) {
        return CopyTree(src, parent,
                        [this](std::string_view name) { return prefab.CreateObject(name); });
    }

    // True only when the key is present and valid. A missing key is silent and a bad one is
    // logged; either way out keeps its value, which is how defaults and values from a nested
    // prefab survive.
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

    // depth: the node's level in this prefab, 1 for the root.
    GameObject* Build(const json& node, Transform* parent, const std::string& parentPath,
                      int depth) {
        // Once the prefab is refused, nothing more is built.
        if (refused || !DeepEnoughFor(1, depth))
            return nullptr;
        if (!node.is_object()) {
            Problem(parentPath.empty() ? "<root>" : parentPath,
                    "a child is not an object, skipped");
            return nullptr;
        }
        std::string name = "GameObject";
        GameObject* go = nullptr;
        int levels = 1;
        if (auto nested = node.find("prefab"); nested != node.end()) {
            Prefab* source =
                nested->is_string() ? LoadNested(nested->get<std::string>(), depth) : nullptr;
            // Checked before the failure message below, since a refusal has already been logged.
            if (refused)
                return nullptr;
            if (source && source->root()) {
                // Both limits are tested against the whole nested tree before cloning, so an
                // oversized one is never partly copied.
                if (!DeepEnoughFor(source->height(), depth) || !RoomFor(source->objectCount()))
                    return nullptr;
                go = CloneInto(source->root(), parent);
                name = go->name;
                levels = source->height();
            } else {
                Problem(parentPath.empty() ? "<root>" : parentPath,
                        "nested prefab " +
                            (nested->is_string() ? nested->get<std::string>()
                                                 : std::string("<not a path>")) +
                            " could not be loaded");
            }
        }
        // Built before the name is read, so that even a bad name can be reported. The node's own
        // name is preferred, then that of the nested root, then "GameObject"; under
        // "Canvas/Views", a node named "SkinView" becomes "Canvas/Views/SkinView".
        const std::string pathForErrors =
            (parentPath.empty() ? "" : parentPath + "/") +
            (node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>()
                                                               : name);
        ReadValue(node, "name", name, pathForErrors);
        // Also reached when a nested prefab could not be loaded: a plain object takes its place,
        // so the node's fields and children still apply.
        if (!go) {
            if (!RoomFor(1))
                return nullptr;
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
        // A nested prefab 3 levels high placed at depth 2 reaches level 4.
        height = std::max(height, depth - 1 + levels);

        Transform* t = go->transform();
        // Reused for position and scale; this is sound because v is used only after a read that
        // succeeded and so filled it.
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
                // Siblings after a refusal are skipped, as the whole tree is going to be dropped.
                for (const json& k : *kids)
                    if (!refused)
                        Build(k, t, pathForErrors, depth + 1);
            }
        }
        return go;
    }

    void AddComponent(GameObject* go, const json& c, const std::string& objectPath) {
        // The order matters: looking up a missing key in a const JSON object is undefined, so its
        // presence is tested first.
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
        // The registry entry offers only a factory, so a throwaway instance is made to learn the
        // concrete type to look for.
        const auto probe = type->create();
        const Component& made = *probe;
        const std::type_info& wanted = typeid(made);
        // The search also sees components added earlier from this same list, so a second entry of
        // one type updates the first instead of adding another.
        for (auto& existing : go->components()) {
            const Component& candidate = *existing;
            if (typeid(candidate) == wanted) {
                target = existing.get();
                break;
            }
        }
        if (!target)
            target = go->Attach(type->create());
        std::vector<std::string> errors;
        type->Apply(*target, AsFieldValue(c), FieldContext{file, objectPath}, errors);
        // Applied after the fields, and here because Type::Apply skips this key.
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

// The prefab keeps ownership. The returned pointer survives growth of the list, which moves the
// owning pointers and not the objects.
GameObject* Prefab::CreateObject(std::string_view name) {
    objects_.push_back(Scene::CreateDetached(name));
    return objects_.back().get();
}

// Never returns null: a refused prefab comes back empty, with a null root, so callers must test
// root().
Unique<Prefab> Prefab::FromJson(const FieldValue& json, std::string_view file,
                                Resources& resources) {
    auto prefab = MakeUnique<Prefab>();
    Builder builder{*prefab, file, resources};
    // The 65th prefab in a chain is refused without being built, which ends the recursion even
    // when files nest each other at their roots.
    if (++tBuilders > Prefab::kMaxDepth) {
        builder.Refuse("one of more than " + std::to_string(Prefab::kMaxDepth) +
                       " prefabs nested in one another");
    } else {
        prefab->root_ = builder.Build(AsJson(json), nullptr, "", 1);
        prefab->height_ = builder.height;
    }
    --tBuilders;
    if (builder.refused) {
        // A refused prefab gives up whatever was built, and the root pointer is cleared along with
        // the objects it pointed into.
        prefab->root_ = nullptr;
        prefab->objects_.clear();
        prefab->height_ = 0;
    }
    // Only the outermost builder resets the flag. Cleared earlier, it would hide the refusal from
    // the prefabs around; left set, it would refuse later loads that nest a prefab.
    if (tBuilders == 0)
        tLimitRefused = false;
    return prefab;
}

}  // namespace engine
