#pragma once

#include "engine/core/Component.h"

namespace engine {

// The ears of the scene. Sound is heard only while a listener is enabled on an active object;
// switching it off silences everything at once, sounds already playing included.
class AudioListener : public ComponentOf<AudioListener> {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine
