/*
 * Walks a relative path one segment at a time through the transform tree, and builds the full
 * object path that its warning prints.
 */
#include "engine/ui/ChildPath.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

GameObject* ResolveChildPath(const Component& owner, std::string_view path,
                             std::string_view field) {
    if (path.empty() || !owner.gameObject())
        return nullptr;
    Transform* t = owner.gameObject()->transform();
    std::string_view rest = path;
    while (t && !rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (part == ".")
            continue;
        if (part == "..") {
            // Going above a root gives a null transform, which ends the loop and leads to the
            // warning.
            t = t->parent();
            continue;
        }
        // An empty segment, as in "/A" or "A//B", finds nothing, but "A/" still resolves to A
        // because the loop stops once the rest is empty.
        t = part.empty() ? nullptr : t->Find(part);
    }
    if (!t) {
        Log::Warning(ObjectPath(owner.gameObject()) + ": " + std::string(field) + " '" +
                     std::string(path) + "' finds no object");
        return nullptr;
    }
    return t->gameObject();
}

std::string ObjectPath(const GameObject* go) {
    if (!go)
        return "<none>";
    std::string out = go->name;
    for (const Transform* t = go->transform()->parent(); t; t = t->parent())
        out = t->gameObject()->name + "/" + out;
    return out;
}

}  // namespace engine
