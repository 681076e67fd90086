/*
 * Keeps a listener registered while it is enabled; removal goes through Find() so that teardown
 * never creates an audio system, and a repeated removal finds nothing.
 */
#include "engine/audio/AudioListener.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioListener::OnEnable() {
    AudioSystem::Instance().AddListener(this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* audio = AudioSystem::Find())
        audio->RemoveListener(this);
}

void AudioListener::OnDestroy() {
    if (AudioSystem* audio = AudioSystem::Find())
        audio->RemoveListener(this);
}

ENGINE_REGISTER_COMPONENT(AudioListener)

}  // namespace engine
