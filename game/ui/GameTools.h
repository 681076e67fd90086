#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/MathTypes.h"
#include "engine/core/Unique.h"

namespace engine {
class Sprite;
}

// Static helpers the game shares with its interface: the pointer test, sprite loading, the way
// from an interface position into the tray's world, the store page and the language test.
class GameTools {
public:
    // The store app that answers the rating request, and the page it is asked for.
    static constexpr const char* kMarketPackage = "com.android.vending";
    static constexpr const char* kMarketPage = "market://details?id=";
    // The engine's player class on the device; its static currentActivity is the game's activity.
    static constexpr const char* kPlayerClass = "com.orbfuse.engine.GamePlayer";

    // The engine's (CanvasSpace.h), under the names the interface code knows them by.
    static bool IsPointerOverGameObject(const engine::Vector2& screenPosition);
    static float DragToWorld(float windowPixels);

    // The sprite at a resource path; nullptr (logged once by the resources) when there is none.
    static const engine::Sprite* GetSprite(std::string_view str);
    // The whole texture at a resource path as a sprite pivoted at its lower-left corner; made
    // once per path and kept for the run.
    static const engine::Sprite* GetTexture2Sprite(std::string_view str);

    // A point of the interface's world (as the UI camera sees it) to the point of the game world
    // under the same pixel, at depth z; the point itself, logged, while either camera is missing.
    static engine::Vector3 UI2WorldPos(const engine::Vector3& uiPos, float z);

    // Opens this application's page in the store app.
    static void OnRateToMarket();

    // Whether the device's system language is Chinese, in either script.
    static bool GetLanguageIsChinese();

private:
    struct Scratch {
        std::map<std::string, engine::Unique<engine::Sprite>, std::less<>> textureSprites;
    };
    static Scratch& Shared();
    static void RateToOther(const std::string& appPkg, const std::string& marketPkg);
};
