/*
 * Registers the burst as a component; its placing, timing and return come from PooledBurst.
 */
#include "game/play/PropBromEffect.h"

ENGINE_REGISTER_COMPONENT(PropBromEffect)
