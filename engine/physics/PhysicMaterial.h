#pragma once

namespace engine {

// Surface response of a collider. Two touching surfaces use the average of their values.
struct PhysicMaterial {
    float bounciness = 0.0f;  // 0 = no bounce, 1 = keeps all of the approach speed
    float friction = 0.6f;
};

}  // namespace engine
