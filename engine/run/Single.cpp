/*
 * Builds the std::logic_error for a lookup that found no instance, with the type's name made
 * readable where the C++ ABI header is present.
 */
#include "engine/run/Single.h"

#include <stdexcept>
#include <string>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#endif

namespace engine::detail {

namespace {

std::string Readable(const std::type_info& type) {
#if __has_include(<cxxabi.h>)
    int status = 0;
    // __cxa_demangle hands back a malloc'ed buffer, so the pointer frees it with std::free; on
    // failure the raw name serves.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status == 0 && name)
        return name.get();
#endif
    return type.name();
}

}  // namespace

void NoInstance(const std::type_info& type, const char* whatMakesIt) {
    throw std::logic_error("no " + Readable(type) + " in this runtime: it is made by the game's " +
                           "start-up (or a test's fixture) with " + whatMakesIt +
                           ", and only looked up afterwards");
}

}  // namespace engine::detail
