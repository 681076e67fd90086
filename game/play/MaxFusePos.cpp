#include "game/play/MaxFusePos.h"

ENGINE_REGISTER_COMPONENT(MaxFusePos)

void MaxFusePos::Init() {}

void MaxFusePos::StarFuse(SphereItem* topSphere, SphereItem* bomSphere) {
    top = topSphere;
    bom = bomSphere;
}
