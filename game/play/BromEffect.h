#pragma once

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/run/DelayedCalls.h"

// The burst where spheres fuse or are removed; back in its pool 1.5 s after it was shown.
class BromEffect : public engine::ComponentOf<BromEffect> {
public:
    void Init(const engine::Vector3& pos);
    void DestroyBromEffect();

private:
    engine::InvokeHandle pending_;
};
