#pragma once

#include <string>

// The resources no game can be played without: a sphere for each of the twelve numbers, the
// tray with its top-sphere holder, and the interface. Without one of them a run would drop saved
// spheres or stall, so the start is refused instead, before anything reads or writes the player's
// data.
class RequiredAssets {
public:
    // Empty when all are there and usable; otherwise what is wrong with the first that is not.
    static std::string Problem();
};
