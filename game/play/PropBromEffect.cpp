/*
 * Returns a finished burst to ObjectPool after PooledBurst hides it.
 */
#include "game/play/PropBromEffect.h"

#include "game/play/ObjectPool.h"

ENGINE_REGISTER_COMPONENT(PropBromEffect)

void PropBromEffect::ReturnToPool() {
    ObjectPool::Instance().DestoryPropBromEffect(this);
}
