#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Function.h"
#include "engine/core/Shared.h"
#include "engine/device/JavaStandInObject.h"
#include "engine/device/JavaValue.h"

namespace engine {

using JavaConstructor = Function<Shared<JavaStandInObject>(JavaArgs)>;

// The desktop side of one Android class, registered with the bridge under its full name
// ("android.net.Uri"): answers static methods, static fields and `new`. Services fill the tables
// or override the virtual functions.
class JavaStandInClass {
public:
    explicit JavaStandInClass(std::string name) : name_(std::move(name)) {}
    virtual ~JavaStandInClass() = default;

    const std::string& name() const { return name_; }

    void StaticMethod(std::string name, JavaMethod fn);
    // Also replaces the value later, e.g. when the current activity changes.
    void StaticField(std::string name, JavaValue value);
    void Constructor(JavaConstructor fn) { constructor_ = std::move(fn); }

    // Nullopt when the class has no such method or field, or no constructor.
    virtual std::optional<JavaValue> CallStatic(std::string_view method, JavaArgs args);
    virtual std::optional<JavaValue> GetStatic(std::string_view field);
    virtual std::optional<Shared<JavaStandInObject>> New(JavaArgs args);

private:
    std::string name_;
    std::map<std::string, JavaMethod, std::less<>> statics_;
    std::map<std::string, JavaValue, std::less<>> fields_;
    JavaConstructor constructor_;
};

}  // namespace engine
