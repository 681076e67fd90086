/*
 * Loads the clips and drives three kinds of sound: looping through its child sources for music and
 * the level-up jingle, and through pooled points for effects. Init must run after PlayerManager
 * and AdsMgr exist, since it reads the music setting and connects to the events of both. From then
 * on the setting, level and ad events call PlayBg, PlayLevelUp, Mute and RestoreTheVoice, while
 * play asks for effects by name.
 */
#include "game/play/AudioManager.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/run/Runtime.h"
#include "engine/run/SceneInstance.h"
#include "game/ads/AdsMgr.h"
#include "game/play/ASPoint.h"
#include "game/play/ObjectPool.h"
#include "game/player/PlayerManager.h"

ENGINE_REGISTER_COMPONENT(AudioManager)

namespace {

engine::AudioSource* SourceOf(engine::Transform* root, const char* child) {
    engine::Transform* t = root->Find(child);
    auto* source = t ? t->gameObject()->GetComponent<engine::AudioSource>() : nullptr;
    // A missing child is logged and gives null, which the players check, so that sound alone stays
    // silent.
    if (!source)
        engine::Log::Error(std::string("AudioManager 缺少音源 ") + child);
    return source;
}

}  // namespace

AudioManager* AudioManager::Instance() {
    return &engine::SceneInstance<AudioManager>::Get();
}

void AudioManager::Awake() {
    engine::SceneInstance<AudioManager>::Register(this);
}

void AudioManager::Init() {
    bgAS = SourceOf(transform(), "BgAS");
    levelUpAs = SourceOf(transform(), "LevelUp");
    audioListener = gameObject()->GetComponent<engine::AudioListener>();
    // Keyed by clip name, the key PlayEffect looks up; of two clips with one name, the later wins.
    for (engine::AudioClip* clip :
         engine::Resources::Instance().LoadAll<engine::AudioClip>("Music"))
        audioClips[clip->name] = clip;

    PlayerManager& player = PlayerManager::Instance();
    levelChanged_ = player.LevelChangedEvent.Connect([this](int level) { PlayLevelUp(level); });
    // The stored setting is applied by hand here, as the event connected next only brings later
    // changes.
    PlayBg(player.GetIsMusic());
    musicChanged_ = player.MusicChangeEvent.Connect([this](bool on) { PlayBg(on); });
    AdsMgr& ads = AdsMgr::Instance();
    videoEnded_ = ads.OnStopFullScreenAds.Connect([this] { RestoreTheVoice(); });
    videoStarts_ = ads.OnPlayFullScreenAds.Connect([this] { Mute(); });
}

void AudioManager::PlayBg(bool isbool) {
    if (!bgAS)
        return;
    if (isbool) {
        bgAS->Play();
    } else {
        bgAS->Stop();
    }
}

void AudioManager::PlayEffect(const char* clipName) {
    if (!PlayerManager::Instance().GetIsSfx())
        return;
    auto clip = audioClips.find(clipName);
    // An unknown name plays nothing, and no point is taken from the pool.
    if (clip == audioClips.end())
        return;
    ObjectPool::Instance().GetAsPoint()->PlayAudio(clip->second);
}

void AudioManager::PlayDown() {
    PlayEffect("Down");
}

void AudioManager::PlayFuse() {
    PlayEffect("Fuse");
}

void AudioManager::PlayRefuse() {
    PlayEffect("Refuse");
}

void AudioManager::PlayLevelUp(int /*level*/) {
    if (PlayerManager::Instance().GetIsSfx() && levelUpAs)
        levelUpAs->Play();
}

void AudioManager::Mute() {
    engine::Log::Error("静音");
    if (bgAS)
        bgAS->Stop();
    // Stopping bgAS ends the music only; turning the listener off covers the jingle and the pooled
    // effects.
    if (audioListener)
        audioListener->SetEnabled(false);
}

void AudioManager::RestoreTheVoice() {
    const bool listening = audioListener && audioListener->enabled();
    engine::Log::Error(std::string("声音组件是否启用") + (listening ? "True" : "False"));
    engine::Log::Error("恢复声音");
    if (audioListener)
        audioListener->SetEnabled(true);
    // The setting is read afresh, so a change made during the ad counts.
    if (PlayerManager::Instance().GetIsMusic())
        PlayBg(true);
}
