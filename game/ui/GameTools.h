#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"

// Static helpers the game shares with its interface.
class GameTools {
public:
    // Whether a screen point (pixels, origin bottom-left) lies over any interface widget that
    // takes pointer events.
    static bool IsPointerOverGameObject(const engine::Vector2& screenPosition);

private:
    struct Scratch {
        std::vector<engine::RaycastResult> results;
    };
    static Scratch& Shared();
};
