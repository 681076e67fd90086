#pragma once

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

// The scene's directional light, shining along its transform's forward axis. The first enabled
// one lights the scene; without any, a soft light from the upper left behind the camera does.
class Light : public ComponentOf<Light> {
public:
    Color color{1, 1, 1, 1};
    float intensity = 1;

    static void Describe(FieldList<Light>& f);
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
