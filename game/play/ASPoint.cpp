/*
 * Plays one clip on a pooled object; PlayAudio schedules the return that DestroyAsPoint carries
 * out.
 */
#include "game/play/ASPoint.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

ENGINE_REGISTER_COMPONENT(ASPoint)

void ASPoint::Awake() {
    audioSource = gameObject()->GetComponent<engine::AudioSource>();
}

void ASPoint::PlayAudio(engine::AudioClip* clip) {
    gameObject()->SetActive(true);
    if (!audioSource)
        return;
    if (audioSource->clip != clip)
        audioSource->clip = clip;
    audioSource->Play();
    pending_ = engine::DelayedCalls::Instance().Invoke(
        this, [this] { DestroyAsPoint(); }, 1.5f);
}

void ASPoint::DestroyAsPoint() {
    // An early return drops the timer too, so a stale call can't cut off the sound this point
    // plays after being reused.
    engine::DelayedCalls::Instance().Cancel(pending_);
    if (audioSource)
        audioSource->Stop();
    if (home_)
        home_.get()->TakeBack(this);
    gameObject()->SetActive(false);
}
