#include "game/ui/GameTools.h"

#include "engine/run/Runtime.h"
#include "engine/ui/EventSystem.h"

GameTools::Scratch& GameTools::Shared() {
    return engine::Runtime::Current().Get<Scratch>();
}

bool GameTools::IsPointerOverGameObject(const engine::Vector2& screenPosition) {
    Scratch& scratch = Shared();
    engine::EventSystem::RaycastAll(screenPosition, scratch.results);
    return !scratch.results.empty();
}
