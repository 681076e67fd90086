#pragma once

#include "engine/assets/ComponentRegistry.h"
#include "game/play/PooledBurst.h"

// The burst where spheres fuse or are removed.
class BromEffect : public PooledBurst<BromEffect> {
public:
    static constexpr float kSeconds = 1.5f;
};
