#pragma once

#include <string>
#include <string_view>

#include "engine/device/JavaObject.h"

namespace engine {

// A handle to an Android class by its full name ("android.content.Intent"), for its static
// methods and fields and for making objects of it.
class JavaClass {
public:
    explicit JavaClass(std::string_view name) : name_(name) {}
    const std::string& name() const { return name_; }

    // JavaClass("android.net.Uri").CallStatic<JavaObject>("parse", text)
    template <class R = void, class... A>
    R CallStatic(std::string_view method, const A&... args) const {
        JavaBridge* bridge = JavaBridge::CurrentOrNull();
        if (!bridge)
            return detail::FromJavaValue<R>({}, {}, {});
        auto packed = detail::PackJavaArgs(args...);
        return detail::FromJavaValue<R>(bridge->CallStatic(name_, method, packed), name_, method);
    }
    // JavaClass("android.content.Intent").GetStatic<std::string>("ACTION_VIEW")
    template <class R>
    R GetStatic(std::string_view field) const {
        JavaBridge* bridge = JavaBridge::CurrentOrNull();
        if (!bridge)
            return detail::FromJavaValue<R>({}, {}, {});
        return detail::FromJavaValue<R>(bridge->GetStatic(name_, field), name_, field);
    }
    template <class... A>
    JavaObject New(const A&... args) const {
        return JavaObject(name_, args...);
    }

private:
    std::string name_;
};

}  // namespace engine
