#pragma once

#include "engine/core/Lifetime.h"

class CSJAdsMgr;

// How a listener holds the ad network manager: the SDK may still deliver a call after the
// manager's scene object is gone, and such a call must find no manager rather than a freed one.
class CSJAdsMgrRef {
public:
    explicit CSJAdsMgrRef(CSJAdsMgr& manager);

    // The manager, or null once it is gone.
    CSJAdsMgr* get() const { return life_.alive() ? manager_ : nullptr; }

private:
    CSJAdsMgr* manager_;
    engine::Lifetime::Watch life_;
};
