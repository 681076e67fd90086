/*
 * Turns removals and collisions into haptic pulses. Both go through Pulse, which measures against
 * one shared time, so a removal can hold back the collision pulse after it and the other way
 * round. Init has to run first to start the haptics service; without the preset resource only
 * PlayAHAP stays silent.
 */
#include "game/play/MBVibrations.h"

#include <limits>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/run/Runtime.h"
#include "engine/run/Single.h"
#include "game/player/PlayerManager.h"
#include "services/haptics/HapticPresetPlayer.h"
#include "services/haptics/Haptics.h"

namespace {

constexpr double kRemovalSpacing = 0.15;
constexpr double kCollisionSpacing = 0.13;

}  // namespace

// Minus infinity lets the first pulse through whatever the clock reads.
MBVibrations::MBVibrations(engine::Runtime& runtime)
    : runtime_(runtime), lastTime(-std::numeric_limits<double>::infinity()) {}

MBVibrations& MBVibrations::Instance() {
    return engine::Single<MBVibrations>::Get();
}

void MBVibrations::Init() {
    services::Haptics::Instance().Init();
    const auto* presets = engine::Resources::Instance().Load<engine::GameObject>(
        services::HapticPresetPlayer::kResourcePath);
    if (engine::GameObject* made = presets ? engine::Instantiate(presets) : nullptr)
        presetDemoManager = made->GetComponent<services::HapticPresetPlayer>();
    if (!presetDemoManager)
        engine::Log::Error(std::string("no haptic presets in ") +
                           services::HapticPresetPlayer::kResourcePath);
}

void MBVibrations::Pulse(double spacing) {
    const double now = runtime_.time().RealtimeSinceStartup();
    // A refused pulse leaves lastTime alone, so a steady stream still pulses: calls every 0.05 s
    // with a spacing of 0.13 pulse at 0, 0.15 and 0.30.
    if (now - lastTime < spacing)
        return;
    lastTime = now;
    services::Haptics::Instance().Haptic(services::HapticType::MediumImpact);
}

void MBVibrations::Vibrations() {
    if (PlayerManager::Instance().GetIsVibbation())
        Pulse(kRemovalSpacing);
}

void MBVibrations::Vibrations(const engine::GameObject* currentGo,
                              const engine::GameObject* otherGo) {
    if (!PlayerManager::Instance().GetIsVibbation())
        return;
    // When A meets B, the call (A, B) stores B; the call (B, A) then finds B as its current
    // object, clears it and ends without a pulse.
    if (currentGo == go) {
        go = nullptr;
        return;
    }
    go = otherGo;
    Pulse(kCollisionSpacing);
}

void MBVibrations::PlayAHAP(int index) {
    if (PlayerManager::Instance().GetIsVibbation() && presetDemoManager)
        presetDemoManager->PlayPreset(index);
}
