#pragma once

#include <vector>

namespace engine {

struct PhysicsBodyRecord;

// After a step: every awake dynamic body's pose onto its transform, frozen axes held exactly
// where they were, and the transforms marked as followed so the next step does not take the
// write for a teleport.
void WriteBack(const std::vector<PhysicsBodyRecord*>& bodies);

}  // namespace engine
