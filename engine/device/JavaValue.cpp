/*
 * Reads a bridge value back out, either as one exact type or as text. The As methods convert
 * nothing: a value holding another type gives the fallback, so an int 3 read with AsFloat() yields
 * 0.0. ToText switches on type(), which is the variant's index cast to JavaType, so its std::get
 * calls match only while both lists keep the same order.
 */
#include "engine/device/JavaValue.h"

#include <charconv>

#include "engine/core/FloatChars.h"
#include "engine/core/Shared.h"
#include "engine/device/JavaStandInObject.h"

namespace engine {

std::string_view JavaTypeName(JavaType type) {
    switch (type) {
        case JavaType::Null:
            return "null";
        case JavaType::String:
            return "string";
        case JavaType::Int:
            return "int";
        case JavaType::Bool:
            return "bool";
        case JavaType::Float:
            return "float";
        case JavaType::Object:
            return "object";
    }
    return "null";
}

std::string JavaValue::AsString(std::string_view fallback) const {
    const std::string* v = std::get_if<std::string>(&value_);
    return v ? *v : std::string(fallback);
}

int JavaValue::AsInt(int fallback) const {
    const int* v = std::get_if<int>(&value_);
    return v ? *v : fallback;
}

bool JavaValue::AsBool(bool fallback) const {
    const bool* v = std::get_if<bool>(&value_);
    return v ? *v : fallback;
}

float JavaValue::AsFloat(float fallback) const {
    const float* v = std::get_if<float>(&value_);
    return v ? *v : fallback;
}

// A null pointer comes back both for a null value and for one of another type; type() tells them
// apart.
Shared<JavaStandInObject> JavaValue::AsObject() const {
    const auto* v = std::get_if<Shared<JavaStandInObject>>(&value_);
    return v ? *v : nullptr;
}

std::string JavaValue::ToText() const {
    switch (type()) {
        case JavaType::Null:
            return "null";
        case JavaType::String:
            return std::get<std::string>(value_);
        case JavaType::Int:
            return std::to_string(std::get<int>(value_));
        case JavaType::Bool:
            return std::get<bool>(value_) ? "true" : "false";
        case JavaType::Float: {
            char buffer[32];
            // The string is built from the range up to end, so the buffer needs no terminator.
            auto [end, ec] = FloatToChars(buffer, buffer + sizeof buffer, std::get<float>(value_));
            return ec == std::errc() ? std::string(buffer, end) : std::string("nan");
        }
        case JavaType::Object:
            // The constructor stores only non-null objects, so a null reference takes the Null
            // case instead.
            return std::get<Shared<JavaStandInObject>>(value_)->Label();
    }
    return "null";
}

}  // namespace engine
