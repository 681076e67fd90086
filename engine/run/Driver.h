#pragma once

#include "engine/core/Event.h"

namespace engine {

class Camera;
class Component;

// What the objects of a game need of its driver, the one component through which the engine's
// frame, physics-step, pause and quit notifications reach the game: the lists it raises, the
// component their routines run on and the camera the game is seen through. The game's driver
// implements it and installs itself when it is made; game code below the driver reaches it
// through here, so that nothing there depends on the driver's own class.
class Driver {
public:
    // The current runtime's driver; fails loudly when none was made.
    static Driver& Current();
    // The same, or null.
    static Driver* Find();

    virtual Event<>& FrameUpdate() = 0;
    virtual Event<>& PhysicsStep() = 0;
    virtual Event<bool>& ApplicationPause() = 0;
    virtual Event<>& ApplicationQuit() = 0;
    virtual Component& RoutineHost() = 0;
    // Null until the driver has captured its camera.
    virtual Camera* GameView() = 0;

protected:
    Driver() = default;
    ~Driver() = default;
    // Made the runtime's driver (the first one made stays it), and forgotten when it goes.
    void Install();
    void Uninstall();
};

}  // namespace engine
