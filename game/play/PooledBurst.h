#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Transform.h"
#include "engine/core/Transient.h"
#include "engine/run/DelayedCalls.h"
#include "game/play/PoolHome.h"

// A burst that shows where it is placed and goes back to its pool a fixed time later, or at
// once when asked. Derived gives the time (kSeconds).
template <class Derived>
class PooledBurst : public engine::ComponentOf<Derived> {
public:
    void Init(const engine::Vector3& pos) {
        this->transform()->SetPosition(pos);
        this->gameObject()->SetActive(true);
        pending_ = engine::DelayedCalls::Instance().Invoke(
            this, [this] { DestroyBromEffect(); }, Derived::kSeconds);
    }
    void DestroyBromEffect() {
        engine::DelayedCalls::Instance().Cancel(pending_);
        this->gameObject()->SetActive(false);
        if (home_)
            home_.get()->TakeBack(static_cast<Derived*>(this));
    }
    void SetHome(PoolHome<Derived>* home) { home_ = home; }

private:
    engine::Transient<engine::InvokeHandle> pending_;
    engine::Transient<PoolHome<Derived>*> home_;
};
