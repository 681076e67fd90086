/*
 * Keeps an ordered list of widgets and an index into it, and paints a four-bar frame around the
 * indexed one from a Render hook. SetOrder and Refresh replace the list and then go through Focus
 * to find the index again, while Move searches the list for the next usable widget. An index of -1
 * means nothing is focused. The list holds raw pointers, so the caller has to replace or clear it
 * before its widgets are freed.
 */
#include "engine/ui/FocusRing.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Painter2D.h"
#include "engine/run/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

// After the canvases (order 0), under what is laid over the whole game (an ad's video).
constexpr int kPaintOrder = 10;

}  // namespace

FocusRing::FocusRing(Runtime& runtime) : runtime_(runtime) {
    order_.reserve(kCapacity);
    // The hook captures this, so the ring must stay at the same address for as long as the runtime
    // runs its hooks.
    runtime.AddHook(
        FramePhase::Render, [this] { Paint(); }, kPaintOrder);
}

FocusRing& FocusRing::Instance() {
    return Runtime::Current().Get<FocusRing>();
}

bool FocusRing::Usable(const Selectable* widget) {
    return widget && widget->isActiveAndEnabled() && widget->IsInteractable();
}

void FocusRing::SetOrder(std::span<Selectable* const> order, Selectable* first) {
    order_.assign(order.begin(), order.end());
    std::erase(order_, nullptr);
    // Reset first, because Focus leaves the index alone when the widget is null or not in the
    // list.
    index_ = -1;
    Focus(first);
}

void FocusRing::Refresh(std::span<Selectable* const> order) {
    if (std::equal(order.begin(), order.end(), order_.begin(), order_.end()))
        return;
    // Read before the list is replaced, since the index has meaning only in the old order.
    Selectable* kept = focused();
    order_.assign(order.begin(), order.end());
    std::erase(order_, nullptr);
    index_ = -1;
    Focus(kept);
}

void FocusRing::Clear() {
    order_.clear();
    index_ = -1;
}

void FocusRing::Focus(Selectable* widget) {
    const auto it = std::find(order_.begin(), order_.end(), widget);
    if (widget && it != order_.end())
        index_ = static_cast<int>(it - order_.begin());
}

void FocusRing::Move(int step) {
    const int n = static_cast<int>(order_.size());
    if (n == 0)
        return;
    // Only the sign of step counts: a step of 3 moves to the next usable widget, just as 1 does.
    const int dir = step < 0 ? -1 : 1;
    // With nothing focused, the first step lands on the first (or last) widget.
    int at = index_ < 0 ? (dir > 0 ? -1 : 0) : index_;
    for (int i = 0; i < n; ++i) {
        // The added n keeps the remainder from going negative. With 4 widgets and none focused, a
        // step forward goes from -1 to 0, and a step back from 0 to 3.
        at = ((at + dir) % n + n) % n;
        if (Usable(order_[static_cast<std::size_t>(at)])) {
            index_ = at;
            return;
        }
    }
}

Selectable* FocusRing::focused() const {
    return index_ >= 0 && index_ < static_cast<int>(order_.size())
               ? order_[static_cast<std::size_t>(index_)]
               : nullptr;
}

bool FocusRing::FrameRect(Rect& out) const {
    const Selectable* widget = focused();
    // Asks less than Usable does: a focused widget that is active but not interactable keeps its
    // frame.
    if (!widget || !widget->isActiveAndEnabled())
        return false;
    return Canvas::ScreenRectOf(widget->gameObject(), out) && out.width > 0 && out.height > 0;
}

float FocusRing::Alpha(const Selectable* widget) {
    float alpha = 1;
    // Group alphas multiply up the parent chain, so two groups at 0.5 leave 0.25. The widget must
    // not be null; Paint makes sure of that through FrameRect.
    for (const Transform* t = widget->transform(); t; t = t->parent())
        if (const auto* group = t->gameObject()->GetComponent<CanvasGroup>())
            alpha *= group->alpha;
    return alpha;
}

void FocusRing::Paint() {
    Painter2D* painter = runtime_.Find<Painter2D>();
    Rect r;
    if (!painter || !FrameRect(r))
        return;
    // The frame fades in and out with its widget (a panel's buttons come in late).
    Color c = color;
    c.a *= Alpha(focused());
    if (c.a <= 0)
        return;
    const Vector2 screen = painter->ScreenSize();
    // A shorter side of 1000 pixels gives bars of 8 at the default share; one of 200 would give
    // 1.6 and is raised to 2.
    const float w = std::max(2.0f, std::min(screen.x, screen.y) * widthShare);
    // Four bars a little way outside the widget, so that the frame covers none of it.
    const float gap = w;
    r = {r.x - gap, r.y - gap, r.width + 2 * gap, r.height + 2 * gap};
    // The first two bars take in the corners and the side bars stop short of them, so a half-faded
    // frame has no darker overlaps.
    const Rect bars[4] = {{r.x - w, r.y - w, r.width + 2 * w, w},
                          {r.x - w, r.yMax(), r.width + 2 * w, w},
                          {r.x - w, r.y, w, r.height},
                          {r.xMax(), r.y, w, r.height}};
    static const Vector2 kUvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const Rect& b : bars) {
        const Vector2 corners[4] = {
            {b.x, b.y}, {b.x, b.yMax()}, {b.xMax(), b.yMax()}, {b.xMax(), b.y}};
        painter->DrawQuad(corners, kUvs, c, nullptr);
    }
}

}  // namespace engine
