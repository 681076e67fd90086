/*
 * Loads and checks the resources one after another and returns at the first failure, so the text
 * names a single problem even when several exist. The spheres come first, then the tray and
 * interface, then the holder inside the tray.
 */
#include "game/play/RequiredAssets.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "game/play/SphereBase.h"
#include "game/play/TopSphereHolder.h"

std::string RequiredAssets::Problem() {
    engine::Resources& resources = engine::Resources::Instance();
    const auto unusable = [&resources](const std::string& path) {
        return "the resource " + path + " in " + resources.root() + " is missing or cannot be read";
    };
    // Doubling from 2 to 4096 gives twelve paths: Sphere/2, Sphere/4 and so on.
    for (int number = 2; number <= 4096; number *= 2) {
        const std::string path = "Sphere/" + std::to_string(number);
        const auto* sphere = resources.Load<engine::GameObject>(path);
        if (!sphere)
            return unusable(path);
        // Loading is not enough: Sphere/8 must carry a SphereBase whose sphereName is 8.
        const auto* item = sphere->GetComponent<SphereBase>();
        if (!item || item->sphereName != number)
            return "the resource " + path + " in " + resources.root() + " is no sphere " +
                   std::to_string(number);
    }
    // The holder check below uses Ground/Level without a null test, so it must stay in this list.
    for (const char* path : {"Ground/Level", "UI/Camera", "UI/Canvas", "UI/EventSystem"}) {
        if (!resources.Load<engine::GameObject>(path))
            return unusable(path);
    }
    // Two 2048 spheres are handed to the tray's holder, and play waits for it to hand back.
    if (!TopSphereHolder::On(*resources.Load<engine::GameObject>("Ground/Level")->transform()))
        return "the resource Ground/Level in " + resources.root() +
               " has no top-sphere holder at 4096Pos";
    return {};
}
