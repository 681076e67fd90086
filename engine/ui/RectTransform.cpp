/*
 * Lays out a tree of rectangles from parent to child, each in its object's own space with the
 * pivot at the origin. Layout computes the rectangle and local position, then remembers the
 * position and parent it used. A difference at the next layout means code moved the object, and
 * that move is taken into anchoredPosition. The size and corner methods read rectangles from the
 * last layout.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

void RectTransform::Describe(FieldList<RectTransform>& f) {
    f("anchorMin", &RectTransform::anchorMin)("anchorMax", &RectTransform::anchorMax);
    f("pivot", &RectTransform::pivot)("anchoredPosition", &RectTransform::anchoredPosition);
    f("sizeDelta", &RectTransform::sizeDelta);
}

void RectTransform::SetAnchoredPosition(const Vector2& p) {
    anchoredPosition = p;
    const Vector3 local = transform()->localPosition();
    // Recording the present position and parent makes the next Layout see no move, so it keeps
    // this offset instead of deriving one from the local position.
    written_ = Vector2(local.x, local.y);
    laidParent_ = transform()->parent();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis < 0 || axis > 1)
        return;
    const Rect parent = transform()->parent() ? RectOf(transform()->parent()) : Rect{};
    // Anchors at 0 and 1 in a parent 300 wide span 300, so a requested size of 200 stores a
    // sizeDelta of -100.
    const float span = (anchorMax[axis] - anchorMin[axis]) * parent.size()[axis];
    sizeDelta[axis] = size - span;
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    const Rect& r = rect_;
    const Vector3 local[4] = {{r.xMin(), r.yMin(), 0},
                              {r.xMin(), r.yMax(), 0},
                              {r.xMax(), r.yMax(), 0},
                              {r.xMax(), r.yMin(), 0}};
    for (int i = 0; i < 4; ++i)
        out[i] = transform()->TransformPoint(local[i]);
}

void RectTransform::Layout(const Rect& parent) {
    Transform* t = transform();
    const Vector2 pmin{parent.xMin(), parent.yMin()};
    const Vector2 psize = parent.size();
    const Vector2 aMin = pmin + anchorMin * psize;
    const Vector2 aMax = pmin + anchorMax * psize;
    // The pivot sits at the pivot-weighted point between the anchors, moved by anchoredPosition.
    const Vector2 reference = aMin + (aMax - aMin) * pivot;

    Vector3 local = t->localPosition();
    const bool moved = local.x != written_.x || local.y != written_.y || t->parent() != laidParent_;
    // Before the first layout there is no written position to compare with, so the authored
    // anchoredPosition stands.
    if (laidOut_ && moved) {
        // With the reference at 50 and a local x of 70 this becomes 20, and p below comes out at
        // 70 again, so the object stays where code put it.
        anchoredPosition = Vector2(local.x, local.y) - reference;
    }
    const Vector2 size = (aMax - aMin) + sizeDelta;
    // A pivot of 0.5 and a size of 100 give a range from -50 to 50.
    rect_ = Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    const Vector2 p = reference + anchoredPosition;
    if (local.x != p.x || local.y != p.y) {
        local.x = p.x;
        local.y = p.y;
        t->SetLocalPosition(local);
    }
    written_ = p;
    laidParent_ = t->parent();
    laidOut_ = true;
}

void RectTransform::LayoutTree(Transform* t, const Rect& parentRect) {
    Rect own;
    if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) {
        rt->Layout(parentRect);
        own = rt->rect_;
    } else {
        const Vector3 p = t->localPosition();
        // Re-expresses the parent's rectangle around this object's origin: a parent x of -50 and a
        // local x of 10 give -60. Scale and rotation do not enter into it.
        own = Rect{parentRect.x - p.x, parentRect.y - p.y, parentRect.width, parentRect.height};
    }
    for (Transform* child : t->children())
        LayoutTree(child, own);
}

Rect RectTransform::RectOf(const Transform* t) {
    if (!t)
        return {};
    if (auto* rt = t->gameObject()->GetComponent<RectTransform>())
        return rt->rect_;
    const Rect parent = RectOf(t->parent());
    const Vector3 p = t->localPosition();
    return Rect{parent.x - p.x, parent.y - p.y, parent.width, parent.height};
}

ENGINE_REGISTER_COMPONENT(RectTransform)

}  // namespace engine
