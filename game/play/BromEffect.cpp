/*
 * Hands a burst back to the shared object pool.
 */
#include "game/play/BromEffect.h"

#include "game/play/ObjectPool.h"

ENGINE_REGISTER_COMPONENT(BromEffect)

void BromEffect::ReturnToPool() {
    ObjectPool::Instance().DestoryBromEffect(this);
}
