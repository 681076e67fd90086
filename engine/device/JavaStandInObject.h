#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Function.h"
#include "engine/device/JavaValue.h"

namespace engine {

using JavaMethod = Function<JavaValue(JavaArgs)>;

// The desktop side of one Android object: answers its instance methods and fields. Stand-ins
// either fill the tables (Method, Field) or override Call and GetField; a stand-in that needs
// its arguments' own state casts them back (engine::DynamicCast on AsObject()).
class JavaStandInObject {
public:
    explicit JavaStandInObject(std::string className) : className_(std::move(className)) {}
    virtual ~JavaStandInObject() = default;

    const std::string& className() const { return className_; }
    // Numbered by the bridge when the object first crosses it; 0 before.
    int id() const { return id_; }
    // Class#id, as call records name the object.
    std::string Label() const;

    void Method(std::string name, JavaMethod fn);
    void Field(std::string name, JavaValue value);

    // Nullopt when the object has no such method or field.
    virtual std::optional<JavaValue> Call(std::string_view method, JavaArgs args);
    virtual std::optional<JavaValue> GetField(std::string_view field);

private:
    friend class JavaBridge;
    std::string className_;
    int id_ = 0;
    std::map<std::string, JavaMethod, std::less<>> methods_;
    std::map<std::string, JavaValue, std::less<>> fields_;
};

}  // namespace engine
