#pragma once

#include <map>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Subscription.h"

namespace engine {
class AudioClip;
class AudioListener;
class AudioSource;
}  // namespace engine

// Background music and sound effects. The music follows the music setting as it changes; the
// effects ask the sound setting each time they play, each on a pooled audio point of its own so
// that they never cut each other off. Everything falls silent while a video ad plays.
class AudioManager : public engine::ComponentOf<AudioManager> {
public:
    // The scene's AudioManager, which the driver makes from the resource "SceneGo/AudioManager".
    static AudioManager* Instance();

    void Init();
    // Music from its start, or none.
    void PlayBg(bool isbool);
    void PlayDown();
    void PlayFuse();
    // A drop refused over a full column.
    void PlayRefuse();
    // The level-up jingle; the level itself plays no part.
    void PlayLevelUp(int level);
    // A video ad begins: music stopped, every sound silenced, effects already playing included.
    void Mute();
    // The video ad is over: sound back, and the music if the setting wants it.
    void RestoreTheVoice();

    engine::AudioSource* bgAS = nullptr;
    engine::AudioSource* levelUpAs = nullptr;
    engine::AudioListener* audioListener = nullptr;
    std::map<std::string, engine::AudioClip*> audioClips;

    void Awake() override;

private:
    void PlayEffect(const char* clipName);

    engine::Subscription levelChanged_;
    engine::Subscription musicChanged_;
    engine::Subscription videoStarts_;
    engine::Subscription videoEnded_;
};
