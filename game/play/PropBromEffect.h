#pragma once

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/run/DelayedCalls.h"

// The larger burst when the bomb goes off; back in its pool 2.5 s after it was shown.
class PropBromEffect : public engine::ComponentOf<PropBromEffect> {
public:
    void Init(const engine::Vector3& pos);
    void DestroyBromEffect();

private:
    engine::InvokeHandle pending_;
};
