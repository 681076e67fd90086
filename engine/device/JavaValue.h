#pragma once

#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Shared.h"

namespace engine {

class JavaStandInObject;

// What a value crossing the Android bridge is. Null stands both for "no result" (a void method)
// and for a null reference.
enum class JavaType { Null, String, Int, Bool, Float, Object };

std::string_view JavaTypeName(JavaType type);

// One argument or result of an Android call: a string, int, bool, float or object reference.
class JavaValue {
public:
    JavaValue() = default;
    JavaValue(std::string value) : value_(std::move(value)) {}
    JavaValue(std::string_view value) : value_(std::string(value)) {}
    // A null pointer is a null string reference.
    JavaValue(const char* value) {
        if (value)
            value_ = std::string(value);
    }
    JavaValue(int value) : value_(value) {}
    JavaValue(bool value) : value_(value) {}
    JavaValue(float value) : value_(value) {}
    JavaValue(double value) : value_(static_cast<float>(value)) {}
    // Any stand-in object (a null pointer is a null reference).
    template <std::derived_from<JavaStandInObject> T>
    JavaValue(Shared<T> object) {
        if (object)
            value_ = Shared<JavaStandInObject>(std::move(object));
    }

    JavaType type() const { return static_cast<JavaType>(value_.index()); }
    bool IsNull() const { return type() == JavaType::Null; }

    // The value when it has that type, else the fallback.
    std::string AsString(std::string_view fallback = {}) const;
    int AsInt(int fallback = 0) const;
    bool AsBool(bool fallback = false) const;
    float AsFloat(float fallback = 0.0f) const;
    Shared<JavaStandInObject> AsObject() const;

    // How call records show the value: strings as they are, numbers in decimal, true/false,
    // objects as Class#id, null as null.
    std::string ToText() const;

    // Same type and value (objects: the same object); compares without copying.
    friend bool operator==(const JavaValue&, const JavaValue&) = default;

private:
    // Alternatives in the order of JavaType.
    std::variant<std::monostate, std::string, int, bool, float, Shared<JavaStandInObject>> value_;
};

using JavaArgs = std::span<const JavaValue>;

}  // namespace engine
