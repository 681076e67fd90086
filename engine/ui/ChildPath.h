#pragma once

#include <string>
#include <string_view>

namespace engine {

class Component;
class GameObject;

// References between interface objects are authored as paths relative to the component's object:
// child names separated by '/', ".." for the parent and "." (or "") for the object itself.
// A path that finds nothing yields nullptr and logs a warning naming the component's object and
// field; an empty path means "not set" and yields nullptr silently.
GameObject* ResolveChildPath(const Component& owner, std::string_view path, std::string_view field);

// "Canvas/Top/RestGameBtn": the object's names from its root, for log lines.
std::string ObjectPath(const GameObject* go);

}  // namespace engine
