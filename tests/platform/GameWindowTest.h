#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Rect.h"
#include "tests/platform/WindowTest.h"

namespace engine {
class GameObject;
}

namespace testsupport {

// The real game in a real window, started the way the program starts it over a profile the test
// stores first, with helpers to find its interface on screen.
class GameWindowTest : public WindowTest {
protected:
    // One stored board entry: a sphere's number and where it lies ("x,y,z").
    using Sphere = std::pair<int, const char*>;

    // Writes `profile` (JSON text) as the save file, installs the local ad network with `ads`
    // settings (none: the game's default network) and the store's stand-ins, then loads the
    // scene and runs the start-up hook.
    void StartGame(const std::string& profile, const char* ads = nullptr);
    // The "gameScene" member of a stored profile holding these spheres.
    static std::string BoardMember(const std::vector<Sphere>& spheres);

    void Frames(int n);
    // The interface object at a path under the canvas.
    static engine::GameObject* Find(const char* path);
    // Where it is drawn, in window pixels.
    static engine::Rect ScreenRect(const char* path);
};

}  // namespace testsupport
