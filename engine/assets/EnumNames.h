#pragma once

namespace engine {

// Enums are authored in prefabs by name (or by value): specialise EnumNames<E> with a kNames
// table of {value, "Name"} pairs next to the enum.
template <class E>
struct EnumNames;

}  // namespace engine
