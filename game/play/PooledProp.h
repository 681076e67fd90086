#pragma once

#include "engine/core/Component.h"

// A prop object of which the pools keep exactly one, made from its resource while they fill:
// prepared for each use as it is handed out, hidden when put away, never destroyed. The prop's
// own side says what preparing and putting away mean; the pools only keep the object.
class PooledProp : public engine::Component {
public:
    // Prepares a use; called before the object is shown.
    virtual void Init() = 0;
    // Ends a use, or the one the pools start and end while they fill.
    virtual void PutAway() = 0;
};
