/*
 * Finds the holder by its place's name; a missing place or component both give null.
 */
#include "game/play/TopSphereHolder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

TopSphereHolder* TopSphereHolder::On(const engine::Transform& tray) {
    const engine::Transform* place = tray.FindDeep("4096Pos");
    return place ? place->gameObject()->GetComponent<TopSphereHolder>() : nullptr;
}
