#pragma once

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace engine {

// Clips the drawing and the hit tests of the object's subtree to the object's rectangle (the
// bounding box of its four window corners).
class RectMask : public ComponentOf<RectMask> {
public:
    static void Describe(FieldList<RectMask>&) {}
};

}  // namespace engine
