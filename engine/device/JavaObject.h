#pragma once

#include <array>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Shared.h"
#include "engine/device/JavaBridge.h"
#include "engine/device/JavaStandInObject.h"
#include "engine/device/JavaValue.h"

namespace engine {

class JavaObject;

namespace detail {

template <class>
inline constexpr bool kNotJavaType = false;

// Arguments may be strings (any text type), int, bool, float (double is narrowed), object
// handles or JavaValues; anything else is a compile error rather than a silent conversion.
template <class T>
JavaValue ToJavaValue(const T& value);

// Results: void, std::string, int, bool, float, JavaObject or JavaValue. A result of another
// type than asked for is logged and gives the default; a null string or object is just empty.
template <class R>
R FromJavaValue(JavaValue value, std::string_view className, std::string_view member);

template <class... A>
std::array<JavaValue, sizeof...(A)> PackJavaArgs(const A&... args) {
    return {ToJavaValue(args)...};
}

}  // namespace detail

// A handle to an Android object (an intent, a uri, the current activity, a vendor's bridge
// object). A null handle answers every call with the default and a log line.
class JavaObject {
public:
    JavaObject() = default;
    explicit JavaObject(Shared<JavaStandInObject> standIn) : standIn_(std::move(standIn)) {}
    // `new className(args...)`; null when the device has no such class or constructor.
    template <class... A>
    explicit JavaObject(std::string_view className, const A&... args) {
        if (JavaBridge* bridge = JavaBridge::CurrentOrNull()) {
            auto packed = detail::PackJavaArgs(args...);
            standIn_ = bridge->New(className, packed).AsObject();
        }
    }

    bool IsNull() const { return !standIn_; }
    explicit operator bool() const { return standIn_ != nullptr; }
    // The class name, or "null".
    std::string className() const { return standIn_ ? standIn_->className() : "null"; }

    // Calls an instance method: obj.Call("setAction", action), obj.Call<std::string>("getName").
    template <class R = void, class... A>
    R Call(std::string_view method, const A&... args) const {
        JavaBridge* bridge = JavaBridge::CurrentOrNull();
        if (!bridge)
            return detail::FromJavaValue<R>({}, {}, {});
        auto packed = detail::PackJavaArgs(args...);
        return detail::FromJavaValue<R>(bridge->Call(standIn_, method, packed), className(),
                                        method);
    }
    // Reads an instance field.
    template <class R>
    R Get(std::string_view field) const {
        JavaBridge* bridge = JavaBridge::CurrentOrNull();
        if (!bridge)
            return detail::FromJavaValue<R>({}, {}, {});
        return detail::FromJavaValue<R>(bridge->GetField(standIn_, field), className(), field);
    }

    // The stand-in behind the handle, for desktop code that needs its state.
    const Shared<JavaStandInObject>& standIn() const { return standIn_; }
    template <class T>
    Shared<T> StandInAs() const {
        return DynamicCast<T>(standIn_);
    }

    operator JavaValue() const { return JavaValue(standIn_); }
    friend bool operator==(const JavaObject& a, const JavaObject& b) {
        return a.standIn_ == b.standIn_;
    }

private:
    Shared<JavaStandInObject> standIn_;
};

namespace detail {

template <class T>
JavaValue ToJavaValue(const T& value) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, JavaValue>) {
        return value;
    } else if constexpr (std::is_same_v<D, JavaObject>) {
        return JavaValue(value.standIn());
    } else if constexpr (std::is_same_v<D, bool>) {
        return JavaValue(value);
    } else if constexpr (std::is_same_v<D, int>) {
        return JavaValue(value);
    } else if constexpr (std::is_same_v<D, float> || std::is_same_v<D, double>) {
        return JavaValue(static_cast<float>(value));
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
        return JavaValue(static_cast<const char*>(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return JavaValue(std::string_view(value));
    } else {
        static_assert(kNotJavaType<T>,
                      "an Android call takes strings, int, bool, float and objects");
    }
}

template <class R>
R FromJavaValue(JavaValue value, std::string_view className, std::string_view member) {
    auto mismatch = [&](JavaType wanted) {
        if (JavaBridge* bridge = JavaBridge::CurrentOrNull())
            bridge->ReportResultType(className, member, wanted, value);
    };
    if constexpr (std::is_void_v<R>) {
        return;
    } else if constexpr (std::is_same_v<R, JavaValue>) {
        return value;
    } else if constexpr (std::is_same_v<R, std::string>) {
        if (value.type() != JavaType::String && !value.IsNull())
            mismatch(JavaType::String);
        return value.AsString();
    } else if constexpr (std::is_same_v<R, int>) {
        if (value.type() != JavaType::Int)
            mismatch(JavaType::Int);
        return value.AsInt();
    } else if constexpr (std::is_same_v<R, bool>) {
        if (value.type() != JavaType::Bool)
            mismatch(JavaType::Bool);
        return value.AsBool();
    } else if constexpr (std::is_same_v<R, float>) {
        if (value.type() != JavaType::Float)
            mismatch(JavaType::Float);
        return value.AsFloat();
    } else if constexpr (std::is_same_v<R, JavaObject>) {
        if (value.type() != JavaType::Object && !value.IsNull())
            mismatch(JavaType::Object);
        return JavaObject(value.AsObject());
    } else {
        static_assert(kNotJavaType<R>,
                      "an Android call answers void, std::string, int, bool, float or JavaObject");
    }
}

}  // namespace detail

}  // namespace engine
