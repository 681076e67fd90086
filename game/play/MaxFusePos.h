#pragma once

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

class SphereItem;

// The top-sphere holder on the tray's "4096Pos": two 2048 spheres are handed to it to merge
// into the top sphere.
class MaxFusePos : public engine::ComponentOf<MaxFusePos> {
public:
    bool IsRot = false;
    const float rotSpeedInit = 500;
    float rotspeed = 0;
    const float rotspeedAdd = 500;
    const float MaxSpeed = 1500;
    bool isFuse = false;
    SphereItem* sphereMax = nullptr;
    SphereItem* top = nullptr;
    SphereItem* bom = nullptr;

    void Init();
    void StarFuse(SphereItem* top, SphereItem* bom);
};
