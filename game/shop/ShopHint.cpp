/*
 * Opens the purchase overlay whenever ShopManager announces a bought skin or prop. Both handlers
 * look the row up in its table, swap the picture if they can, and end in Show, which activates the
 * object and starts the background turning; a tap leads to CloseUI. Init must run before the first
 * purchase, as it makes the subscriptions.
 */
#include "game/shop/ShopHint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerTrigger.h"
#include "game/shop/ShopManager.h"
#include "game/tables/BLTools.h"
#include "game/tables/ModelManager.h"
#include "game/tables/PropDataModel.h"
#include "game/tables/SkinDataModel.h"
#include "game/ui/GameTools.h"

ENGINE_REGISTER_COMPONENT(ShopHint)

void ShopHint::Init() {
    ShopManager& shop = ShopManager::Instance();
    prop_ = shop.OnShopProp.Connect([this](int id) { HitProp(id); });
    skin_ = shop.OnSkinUnLock.Connect([this](int n) { HitSkin(n); });
    click_ =
        engine::PointerTrigger::Get(gameObject())
            ->onPointerClick.Connect([this](engine::PointerEventData&) { CloseUI(gameObject()); });
    engine::GameObject* bg = BLTools::GetChild(transform(), "bg");
    tf = bg ? bg->transform() : nullptr;
    icon = BLTools::GetChild<engine::Image>(transform(), "icon");
}

void ShopHint::HitSkin(int n) {
    const auto* skin =
        Tables::ModelManager::Instance().getModel<Tables::SkinDataModel>("SkinData", n);
    if (icon && skin)
        icon->SetSprite(GameTools::GetTexture2Sprite(skin->icon()));
    Show();
}

void ShopHint::HitProp(int id) {
    const auto* prop =
        Tables::ModelManager::Instance().getModel<Tables::PropDataModel>("PropData", id);
    if (icon && prop)
        icon->SetSprite(GameTools::GetSprite(prop->shopIcon()));
    Show();
}

void ShopHint::Show() {
    if (icon) {
        // The sprite may just have changed, so the size is taken anew; otherwise the picture would
        // keep the previous one's size.
        icon->SetNativeSize();
        icon->transform()->SetLocalPosition({0, 0, 0});
    }
    gameObject()->SetActive(true);
    // Show can run again while the overlay is open, so the old turn ends before another starts on
    // the same transform. With the default rot the new one covers 360 degrees in 15 seconds, 24 a
    // second.
    tw.Kill();
    if (tf)
        tw = engine::Tween::LocalRotate(tf, rot, kTurnSeconds, engine::RotateMode::FullTurn)
                 .SetEase(engine::Ease::Linear)
                 .SetLoops(-1, engine::LoopType::Restart);
}

void ShopHint::CloseUI(engine::GameObject*) {
    tw.Kill(false);
    gameObject()->SetActive(false);
}
