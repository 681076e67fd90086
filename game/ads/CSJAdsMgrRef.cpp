/*
 * Pairs the manager's address with a watch on its lifetime.
 */
#include "game/ads/CSJAdsMgrRef.h"

#include "game/ads/CSJAdsMgr.h"

CSJAdsMgrRef::CSJAdsMgrRef(CSJAdsMgr& manager)
    : manager_(&manager), life_(manager.lifetime().watch()) {}
