#pragma once

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Rect.h"

namespace engine {

// Where an interface object sits inside its parent's rectangle: anchors (normalised points of
// the parent rectangle), a pivot (normalised point of its own rectangle), the pivot's offset from
// the anchor point and the size added to the anchors' span. The canvas lays the tree out from the
// top down and writes each object's Transform local position; the Transform's scale, rotation and
// any local position set by code (a tween, a re-parent) still apply: a local position written by
// code is taken back into anchoredPosition at the next layout, so code and layout agree.
class RectTransform : public ComponentOf<RectTransform> {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    static void Describe(FieldList<RectTransform>& f);

    // The rectangle in the object's own space (the pivot at the origin), as of the last layout.
    const Rect& rect() const { return rect_; }

    // Sets anchoredPosition so that it wins over a local position code wrote since the last
    // layout (a grid placing a cell that its set-up code had moved).
    void SetAnchoredPosition(const Vector2& p);
    // Sets the size along an axis (0 = x, 1 = y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // The four corners (lower-left, upper-left, upper-right, lower-right) in world space.
    void GetWorldCorners(Vector3 out[4]) const;

    // Lays this object and its subtree out inside parentRect (the parent's rectangle in the
    // parent's own space). Objects without a RectTransform fill their parent.
    static void LayoutTree(Transform* t, const Rect& parentRect);
    // The rectangle of any object under a canvas in its own space: its RectTransform's rect, or
    // for an object without one its parent's rectangle.
    static Rect RectOf(const Transform* t);

private:
    friend class Canvas;
    void Layout(const Rect& parentRect);

    Transient<Rect> rect_;
    Transient<Vector2> written_{0, 0};                  // local position the last layout wrote
    Transient<const Transform*> laidParent_ = nullptr;  // the parent at the last layout
    Transient<bool> laidOut_ = false;
};

}  // namespace engine
