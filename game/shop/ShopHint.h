#pragma once

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Subscription.h"
#include "engine/core/Transient.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

// The overlay that shows what a purchase gave, over a slowly turning background, until it is
// tapped.
class ShopHint : public engine::ComponentOf<ShopHint> {
public:
    // The turning background and the picture.
    engine::Transient<engine::Transform*> tf;
    engine::Transient<engine::Image*> icon;
    engine::Transient<engine::TweenHandle> tw;
    engine::Vector3 rot{0, 0, -360};

    // The turn of the background, in seconds.
    static constexpr float kTurnSeconds = 15;

    void Init();
    void HitSkin(int n);
    void HitProp(int id);
    void Show();
    void CloseUI(engine::GameObject* go);

private:
    engine::Subscription prop_;
    engine::Subscription skin_;
    engine::Subscription click_;
};
