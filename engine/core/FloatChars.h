#pragma once

#include <charconv>
#include <version>

namespace engine {

// Floating-point std::to_chars (the shortest text that reads back exactly) and std::from_chars
// (std::chars_format::general), to the standard's grammar and results. Where the standard
// library has them they are used as they are; the browser build's library lacks them, and gets
// the portable versions below, which the tests hold to the standard library's results.
std::to_chars_result PortableToChars(char* first, char* last, float value);
std::to_chars_result PortableToChars(char* first, char* last, double value);
std::from_chars_result PortableFromChars(const char* first, const char* last, float& value);
std::from_chars_result PortableFromChars(const char* first, const char* last, double& value);

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
template <class T>
std::to_chars_result FloatToChars(char* first, char* last, T value) {
    return std::to_chars(first, last, value);
}
template <class T>
std::from_chars_result FloatFromChars(const char* first, const char* last, T& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}
#else
template <class T>
std::to_chars_result FloatToChars(char* first, char* last, T value) {
    return PortableToChars(first, last, value);
}
template <class T>
std::from_chars_result FloatFromChars(const char* first, const char* last, T& value) {
    return PortableFromChars(first, last, value);
}
#endif

}  // namespace engine
