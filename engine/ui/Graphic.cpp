/*
 * Finds a graphic's rectangle, RectTransform and canvas through its object, and by default counts
 * a point anywhere inside the rectangle as a hit.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Rect Graphic::rect() const {
    return RectTransform::RectOf(transform());
}

RectTransform* Graphic::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>();
}

bool Graphic::HitTest(const Vector2& local) const {
    return rect().Contains(local);
}

}  // namespace engine
