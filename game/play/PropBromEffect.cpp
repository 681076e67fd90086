#include "game/play/PropBromEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/play/ObjectPool.h"

ENGINE_REGISTER_COMPONENT(PropBromEffect)

void PropBromEffect::Init(const engine::Vector3& pos) {
    transform()->SetPosition(pos);
    gameObject()->SetActive(true);
    pending_ = engine::DelayedCalls::Instance().Invoke(
        this, [this] { DestroyBromEffect(); }, 2.5f);
}

void PropBromEffect::DestroyBromEffect() {
    engine::DelayedCalls::Instance().Cancel(pending_);
    gameObject()->SetActive(false);
    ObjectPool::Instance().DestoryPropBromEffect(this);
}
