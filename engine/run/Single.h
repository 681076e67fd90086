#pragma once

#include <typeinfo>

#include "engine/run/Runtime.h"

namespace engine {

namespace detail {

// Throws std::logic_error naming the type: a lookup of something nobody made in this runtime,
// told at the lookup rather than as a null dereference somewhere later.
[[noreturn]] void NoInstance(const std::type_info& type, const char* whatMakesIt);

}  // namespace detail

// A plain single-instance manager of the current runtime. It is made once, by the game's
// composition root (or by a test's fixture), with Create; everything else only looks it up.
template <class T>
struct Single {
    // The runtime's T, made now if it is not there yet. T is built from Runtime& when it has
    // such a constructor.
    static T& Create() { return Runtime::Current().Get<T>(); }
    static T* Find() { return Runtime::Current().Find<T>(); }
    static T& Get() {
        if (T* found = Find())
            return *found;
        detail::NoInstance(typeid(T), "Single<T>::Create");
    }
};

}  // namespace engine
