#pragma once

#include "engine/core/Function.h"

// The bomb's sequence as the play controller reuses it: a revive clears the small spheres with
// it, a restart stops one still running. PropManager is it; knowing it only as this keeps the
// play controller below the props, which set its flags and spawn its spheres.
class BombClearing {
public:
    // The current runtime's prop manager.
    static BombClearing& Current();

    virtual void UseBombProp(engine::Function<void()> Back) = 0;
    // A restart ends a bomb still running, so its end cannot later reopen play on a new round.
    virtual void StopBomb() = 0;

protected:
    ~BombClearing() = default;
};
