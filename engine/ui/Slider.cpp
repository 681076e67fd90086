/*
 * Keeps a number within two limits and turns it into anchors for the fill and the handle, and
 * turns a finger position back into a number. Value changes from setters and from the pointer meet
 * in Set, which clamps, stores, updates the anchors and only then raises the event. Resolve has to
 * find the child rectangles before anchors can be moved, so Awake, Set and the press handler call
 * it. After that its guard makes further calls free of effect.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ChildPath.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::Describe(FieldList<Slider>& f) {
    DescribeSelectable(f);
    f("fillRect", &Slider::fillRectPath)("handleRect", &Slider::handleRectPath);
    f("direction", &Slider::direction);
    // The limits and the value are read raw, without clamping, so their order in the data does not
    // matter: a value of 5 read before a maximum of 10 is not cut to the default maximum of 1.
    // Resolve clamps once everything is read.
    f.Custom("minValue", [](Slider& s, const FieldValue& j, const FieldContext&) {
        return field::Read(j, s.min_);
    });
    f.Custom("maxValue", [](Slider& s, const FieldValue& j, const FieldContext&) {
        return field::Read(j, s.max_);
    });
    f.Custom("wholeNumbers", [](Slider& s, const FieldValue& j, const FieldContext&) {
        return field::Read(j, s.whole_);
    });
    f.Custom("value", [](Slider& s, const FieldValue& j, const FieldContext&) {
        return field::Read(j, s.value_);
    });
}

// Limits may be given in either order. NaN becomes the lower limit, as std::clamp cannot order it.
float Slider::Clamped(float v) const {
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    if (std::isnan(v))
        v = lo;
    v = std::clamp(v, lo, hi);
    if (whole_)
        v = std::round(v);
    return v;
}

// Equal limits give 0 instead of a division by zero. Swapped limits work too: from 10 to 0, a
// value of 2.5 gives -7.5 / -10 = 0.75.
float Slider::normalizedValue() const {
    if (max_ == min_)
        return 0;
    return Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::Set(float v, bool notify) {
    Resolve();
    const float c = Clamped(v);
    const bool changed = c != value_;
    // Stored before the event is raised, so a listener that reads value() sees the new number.
    value_ = c;
    UpdateVisuals();
    if (changed && notify)
        onValueChanged.Raise(c);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}
void Slider::SetNormalizedValue(float n) {
    SetValue(Lerp(min_, max_, Clamp01(n)));
}

// The limit is stored first so that Set clamps against it: on a resolved slider, raising the
// minimum to 5 lifts a value of 2 to 5 and notifies.
void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
}
void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
}
void Slider::SetWholeNumbers(bool on) {
    whole_ = on;
    Set(value_, true);
}

void Slider::Resolve() {
    if (resolved_ || !gameObject())
        return;
    // Marked before the lookups, so a path that finds nothing is not searched for again, and a
    // path changed later has no effect.
    resolved_ = true;
    if (GameObject* go = ResolveChildPath(*this, fillRectPath, "fillRect"))
        fill_ = go->GetComponent<RectTransform>();
    if (GameObject* go = ResolveChildPath(*this, handleRectPath, "handleRect"))
        handle_ = go->GetComponent<RectTransform>();
    value_ = Clamped(value_);
    UpdateVisuals();
}

void Slider::Awake() {
    Selectable::Awake();
    Resolve();
}

void Slider::UpdateVisuals() {
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const float n = normalizedValue();
    if (fill_) {
        Vector2 lo{0, 0}, hi{1, 1};
        if (reversed) {
            // At n = 0.25 a reversed fill spans 0.75 to 1, a normal one 0 to 0.25. The other axis
            // spans the whole parent.
            lo[axis] = 1 - n;
        } else {
            hi[axis] = n;
        }
        fill_->anchorMin = lo;
        fill_->anchorMax = hi;
    }
    if (handle_) {
        const float at = reversed ? 1 - n : n;
        // Both anchors meet at one point on the sliding axis; the handle's anchors on the other
        // axis are left as authored.
        handle_->anchorMin[axis] = at;
        handle_->anchorMax[axis] = at;
    }
}

// The value under the finger, measured across the area the handle (or the fill) moves in.
void Slider::FollowPointer(const PointerEventData& data) {
    Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    if (!canvas)
        return;
    Transform* area = transform();
    // The parent is measured because the fill and handle themselves move with the value, which
    // would shift the scale under the finger.
    if (handle_ && handle_->transform()->parent()) {
        area = handle_->transform()->parent();
    } else if (fill_ && fill_->transform()->parent()) {
        area = fill_->transform()->parent();
    }
    const Rect r = RectTransform::RectOf(area);
    // The inverse matrix takes window pixels into the area's own space, where RectOf gives the
    // rectangle.
    const Vector4 local = glm::inverse(canvas->ToScreenMatrix(area)) * Vector4(data.position, 0, 1);
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    // With xMin = -100 and a width of 200, a local x of -50 gives 0.25, or 0.75 once reversed. An
    // area without size gives 0 before reversal.
    float n = vertical ? (r.height > 0 ? (local.y - r.yMin()) / r.height : 0)
                       : (r.width > 0 ? (local.x - r.xMin()) / r.width : 0);
    n = Clamp01(n);
    SetNormalizedValue(reversed ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (!IsInteractable())
        return;
    // FollowPointer chooses its area from the resolved handle and fill.
    Resolve();
    FollowPointer(data);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& data) {
    if (!IsInteractable())
        return;
    FollowPointer(data);
}

ENGINE_REGISTER_COMPONENT(Slider)

}  // namespace engine
