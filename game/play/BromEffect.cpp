/*
 * Registers BromEffect with the component registry; its behaviour comes from PooledBurst.
 */
#include "game/play/BromEffect.h"

ENGINE_REGISTER_COMPONENT(BromEffect)
