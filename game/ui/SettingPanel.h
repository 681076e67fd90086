#pragma once

#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Subscription.h"

namespace engine {
class Button;
class Image;
class Toggle;
}  // namespace engine

// The settings panel on the canvas child "SettingPanel", opened from the HUD: switches for sound
// effects, music and vibration, kept by the profile. It neither pauses play nor keeps state.
class SettingPanel : public engine::ComponentOf<SettingPanel> {
public:
    engine::Button* backBtn = nullptr;
    engine::Toggle* sfxToggle = nullptr;
    engine::Toggle* musicToggle = nullptr;
    engine::Toggle* vibbationToggle = nullptr;

    SettingPanel() = default;
    // A copy finds its widgets and subscribes in its own Init.
    SettingPanel(const SettingPanel& o) : ComponentOf(o) {}

    void Init();
    void Show();
    void Hide();

private:
    // A switch's icon, struck through while it is off: its authored picture and "<picture>_off".
    struct SwitchIcon {
        engine::Image* image = nullptr;
        std::string onPath;
    };
    static SwitchIcon FindIcon(engine::Transform* row);
    static void ShowIcon(const SwitchIcon& icon, bool on);

    std::vector<engine::Subscription> subscriptions_;
};
