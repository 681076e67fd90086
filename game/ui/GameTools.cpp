/*
 * Static helpers for pointer and position conversion, sprite loading, the store page and a
 * language check. Most of them hand straight over to engine services and keep nothing.
 * GetTexture2Sprite is the exception: it stores the sprites it makes in the current runtime's
 * Scratch and reuses them.
 */
#include "game/ui/GameTools.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/JavaClass.h"
#include "engine/device/JavaObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/run/Driver.h"
#include "engine/run/Runtime.h"
#include "engine/ui/CanvasSpace.h"
#include "game/ui/UIManager.h"

GameTools::Scratch& GameTools::Shared() {
    return engine::Runtime::Current().Get<Scratch>();
}

float GameTools::DragToWorld(float windowPixels) {
    return engine::DragToWorld(windowPixels);
}

bool GameTools::IsPointerOverGameObject(const engine::Vector2& screenPosition) {
    return engine::IsPointerOverInterface(screenPosition);
}

const engine::Sprite* GameTools::GetSprite(std::string_view str) {
    return engine::Resources::Instance().Load<engine::Sprite>(str);
}

const engine::Sprite* GameTools::GetTexture2Sprite(std::string_view str) {
    auto& made = Shared().textureSprites;
    // The map owns each sprite, so repeated calls with one name return the same pointer and
    // callers must not delete it.
    if (auto it = made.find(str); it != made.end())
        return it->second.get();
    const auto* texture = engine::Resources::Instance().Load<engine::Texture2D>(str);
    // A failed load is not stored, so a later call with the same name tries again.
    if (!texture)
        return nullptr;
    // The sprite covers the full texture: 256 by 128 pixels gives the rectangle 0, 0, 256, 128.
    const engine::Rect whole{0, 0, static_cast<float>(texture->width),
                             static_cast<float>(texture->height)};
    auto sprite = engine::Sprite::Create(texture, whole, {0, 0});
    // Taken before the move below, which leaves sprite empty.
    const engine::Sprite* raw = sprite.get();
    made.emplace(std::string(str), std::move(sprite));
    return raw;
}

engine::Vector3 GameTools::UI2WorldPos(const engine::Vector3& uiPos, float z) {
    const engine::Camera* uiCamera = UIManager::Instance()->uiCamera;
    engine::Driver* driver = engine::Driver::Find();
    const engine::Camera* gameCamera = driver ? driver->GameView() : nullptr;
    // With either camera absent the position comes back unconverted and z is ignored, so a caller
    // cannot tell this from a real result except by the log.
    if (!uiCamera || !gameCamera) {
        engine::Log::Error("界面坐标转换缺少相机");
        return uiPos;
    }
    return engine::InterfaceToWorld(*uiCamera, *gameCamera, uiPos, z);
}

void GameTools::OnRateToMarket() {
    RateToOther(engine::Device::Instance().applicationId(), kMarketPackage);
}

// The store app alone may answer: no browser or other route is tried.
void GameTools::RateToOther(const std::string& appPkg, const std::string& marketPkg) {
    const engine::JavaClass intentClass("android.content.Intent");
    engine::JavaObject intent = intentClass.New();
    intent.Call("setAction", intentClass.GetStatic<std::string>("ACTION_VIEW"));
    engine::JavaObject uri = engine::JavaClass("android.net.Uri")
                                 .CallStatic<engine::JavaObject>("parse", kMarketPage + appPkg);
    intent.Call("setData", uri);
    intent.Call("setPackage", marketPkg);
    // Starting from an activity means the intent needs no new-task flag, which Android demands of
    // other contexts.
    engine::JavaObject activity =
        engine::JavaClass(kPlayerClass).GetStatic<engine::JavaObject>("currentActivity");
    // Because the package is fixed, Android raises ActivityNotFoundException here when that app is
    // not installed.
    activity.Call("startActivity", intent);
}

bool GameTools::GetLanguageIsChinese() {
    const std::string_view name =
        engine::SystemLanguageName(engine::Device::Instance().systemLanguage());
    // The match is exact and case-sensitive; any other name gives false.
    return name == "ChineseSimplified" || name == "ChineseTraditional" || name == "Chinese";
}
