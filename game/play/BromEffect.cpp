#include "game/play/BromEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/play/ObjectPool.h"

ENGINE_REGISTER_COMPONENT(BromEffect)

void BromEffect::Init(const engine::Vector3& pos) {
    transform()->SetPosition(pos);
    gameObject()->SetActive(true);
    pending_ = engine::DelayedCalls::Instance().Invoke(
        this, [this] { DestroyBromEffect(); }, 1.5f);
}

void BromEffect::DestroyBromEffect() {
    engine::DelayedCalls::Instance().Cancel(pending_);
    gameObject()->SetActive(false);
    ObjectPool::Instance().DestoryBromEffect(this);
}
