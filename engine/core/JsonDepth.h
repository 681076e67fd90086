#pragma once

#include <string_view>

namespace engine {

// How deep any JSON text the game reads may nest arrays and objects: a prefab's tree of objects
// (Prefab::kMaxDepth levels, each an object in a list of children) with a few levels of fields
// and components below. The game's own files nest a few levels; a deeper one is refused before
// it is parsed, as the parser, and every dump or walk of the parsed value, keeps a stack frame or
// two per level: a file of nothing but brackets would exhaust the stack.
inline constexpr int kMaxJsonDepth = 2 * 64 + 16;

// Whether json nests arrays and objects more than limit deep, told without parsing it.
bool JsonNestsDeeperThan(std::string_view json, int limit = kMaxJsonDepth);

}  // namespace engine
