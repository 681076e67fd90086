#pragma once

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Transient.h"
#include "engine/run/DelayedCalls.h"
#include "game/play/PoolHome.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

// A one-shot sound effect on its own pooled object, so effects overlap freely; back in its pool
// 1.5 s after it started.
class ASPoint : public engine::ComponentOf<ASPoint> {
public:
    engine::AudioSource* audioSource = nullptr;

    void Awake() override;
    void PlayAudio(engine::AudioClip* clip);
    void DestroyAsPoint();
    void SetHome(PoolHome<ASPoint>* home) { home_ = home; }

private:
    engine::Transient<engine::InvokeHandle> pending_;
    engine::Transient<PoolHome<ASPoint>*> home_;
};
