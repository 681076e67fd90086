#pragma once

#include <span>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Rect.h"

namespace engine {

class Painter2D;
class Runtime;
class Selectable;

// The widget that keys act on, for hands without a pointer (keyboard, controller): one of the
// widgets the game names (the open panel's buttons, in their order), and a frame drawn around it
// over the whole interface so the player sees which one it is. Focus steps over widgets that
// cannot be used now (hidden, dimmed).
class FocusRing {
public:
    // Orders up to this long are taken without allocating.
    static constexpr std::size_t kCapacity = 32;

    explicit FocusRing(Runtime& runtime);
    static FocusRing& Instance();

    // The widgets focus moves among, in order, and the one focused first; keeps the order
    // in place (no allocation beyond its first capacity), so it is cheap to set again.
    void SetOrder(std::span<Selectable* const> order, Selectable* first);
    // Takes a new order for the same panel (its content changed: a grid scrolled), keeping the
    // focused widget when it is still there, else focusing none.
    void Refresh(std::span<Selectable* const> order);
    void Clear();
    // Moves to the next usable widget (step 1) or the previous one (step -1), wrapping around;
    // stays where it is when no other widget can be used.
    void Move(int step);
    void Focus(Selectable* widget);

    // The focused widget, or nullptr; it may be unusable for now (a button still fading in).
    Selectable* focused() const;
    // The focused widget's box this frame, in window pixels, which the frame goes round;
    // false when nothing is drawn.
    bool FrameRect(Rect& out) const;

    // Blue: apart from the warm colours of the interface and the shop's yellow selection marker.
    Color color{0.12f, 0.45f, 0.95f, 1.0f};
    // Frame width as a share of the window's shorter side, never under two pixels.
    float widthShare = 0.008f;

    static bool Usable(const Selectable* widget);

private:
    void Paint();
    // What the canvas groups above the widget leave of its alpha.
    static float Alpha(const Selectable* widget);

    Runtime& runtime_;
    std::vector<Selectable*> order_;
    int index_ = -1;
};

}  // namespace engine
