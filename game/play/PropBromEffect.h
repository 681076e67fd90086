#pragma once

#include "engine/assets/ComponentRegistry.h"
#include "game/play/PooledBurst.h"

// The larger burst when the bomb goes off.
class PropBromEffect : public PooledBurst<PropBromEffect> {
public:
    static constexpr float kSeconds = 2.5f;
};
