#pragma once

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace services {
class HapticPresetPlayer;
}

// The game's haptics: short medium-impact pulses for collisions and removals, spaced out so that
// a pile of contacts does not buzz without a break, and numbered preset patterns. Everything
// follows the player's vibration setting, read at each use.
class MBVibrations {
public:
    explicit MBVibrations(engine::Runtime& runtime);
    static MBVibrations& Instance();

    // Starts the haptics package and keeps the preset player of its preset resource.
    void Init();
    // A removal: at most one pulse in 150 ms.
    void Vibrations();
    // A collision, called from both objects of a contact: the two callbacks of one contact give
    // at most one pulse, and none within 130 ms of the last pulse.
    void Vibrations(const engine::GameObject* currentGo, const engine::GameObject* otherGo);
    // The preset at this position of the preset list.
    void PlayAHAP(int index);

private:
    // A pulse unless the last one was less than spacing wall-clock seconds ago; the two
    // spacings share the time of the last pulse.
    void Pulse(double spacing);

    engine::Runtime& runtime_;
    services::HapticPresetPlayer* presetDemoManager = nullptr;
    double lastTime;
    // The other object of the last collision pulse, only ever compared: the second callback of
    // that contact comes from it.
    const engine::GameObject* go = nullptr;
};
