#pragma once

#include <map>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Subscription.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Button;
class Image;
class Slider;
class Sprite;
class Text;
class Transform;
}  // namespace engine

// The heads-up display on the canvas child "Top": level and the way to the next, score against
// the best, the next sphere, coins, the top-sphere count, and the restart, settings and shop
// buttons. It keeps no game state: every value arrives through the profile's and the play
// controller's change events.
class UITop : public engine::ComponentOf<UITop> {
public:
    engine::Text* currentLevelText = nullptr;
    engine::Text* nextLevelText = nullptr;
    engine::Slider* levelSlider = nullptr;
    engine::Text* scoreText = nullptr;
    engine::Slider* scoreSlider = nullptr;
    engine::Button* restBtn = nullptr;
    engine::Image* nextSphereImg = nullptr;
    engine::Button* settingBtn = nullptr;
    engine::Text* coinText = nullptr;
    engine::Button* shopBtn = nullptr;
    engine::Text* maxShpereNum = nullptr;
    engine::Transform* maxSphereTf = nullptr;
    std::map<int, const engine::Sprite*> nextSphereSp;
    engine::TweenHandle sliderTw;
    engine::TweenHandle scoreSliderTw;

    // The slider animations' length.
    static constexpr float kSliderSeconds = 0.15f;
    // Where the next-sphere pictures are.
    static constexpr const char* kNextSpherePictures = "Sprites/NexPhereImg";

    UITop() = default;
    // A copy finds its widgets and subscribes in its own Init.
    UITop(const UITop& o) : ComponentOf(o) {}

    void Init();
    engine::Vector3 GetMaxSphereUIPos() const;

    void ShowMaxScore(int score);
    void ShowLevel(int level);
    void ShowLevelSlider(int level);
    void ShowCurrentScore(int score);
    void FuseNumChanged(int count);
    void ShowNextShpere(int number);
    void ShowCoin(int coins);
    void OnMaxSphereNumChanged(int count);

    void ClickRestBtn();
    void ClickSettingBtn();
    void ClickShop();

private:
    void InitUI();
    void InitUIDataEvent();
    void InitResource();
    // Stops the slider's running animation where it stands and animates from there.
    static void AnimateTo(engine::Slider* slider, engine::TweenHandle& tween, float target);

    std::vector<engine::Subscription> subscriptions_;
    std::vector<int> missingPictures_;  // numbers already logged
};
