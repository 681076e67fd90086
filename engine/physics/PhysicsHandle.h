#pragma once

#include <cstdint>

namespace engine {

// How a collider or a body component reaches its record in the physics world: a slot and the
// serial stamped on the record when it was handed out, so a handle kept after its record went
// (or was reused) finds nothing. Serials grow with every record made, so they also tell the
// order in which colliders were created.
struct PhysicsHandle {
    std::uint32_t slot = 0;
    std::uint64_t serial = 0;  // 0: no record

    explicit operator bool() const { return serial != 0; }
};

}  // namespace engine
