#pragma once

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Rect.h"

namespace engine {

class Canvas;
class RectTransform;
struct PaintContext;

// Base of everything the canvas draws and hits: a colour and whether it is a raycast target.
// The rectangle is the object's RectTransform (or its parent's, for an object without one).
class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    // The rectangle in the object's own space, as of the last layout.
    Rect rect() const;
    RectTransform* rectTransform() const;
    // The nearest canvas above (or on) the object.
    Canvas* canvas() const;

    // A tint that widgets (a button's pressed or dimmed look) multiply into the colour, kept
    // apart from the colour game code sets.
    void SetTint(const Color& c) { tint_ = c; }
    const Color& tint() const { return tint_; }
    Color PaintColor(float alpha) const {
        Color c = color * tint_;
        c.a *= alpha;
        return c;
    }

    virtual void Paint(PaintContext& ctx) = 0;
    // Whether a point in the object's own space hits the graphic.
    virtual bool HitTest(const Vector2& local) const;

protected:
    template <class T>
    static void DescribeGraphic(FieldList<T>& f) {
        f("color", &T::color)("raycastTarget", &T::raycastTarget);
    }

private:
    Color tint_{1, 1, 1, 1};
};

}  // namespace engine
