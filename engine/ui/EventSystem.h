#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// Turns the touch list into pointer events on the interface, once per frame right after the
// input pump: down on the topmost raycast target (bubbling to the nearest handler), up on the
// object that took the down, click when the release lands on that same handler, and begin-drag /
// drag / end-drag once a finger has moved past the drag threshold. A drag that starts on an
// object other than the press handler (a scroll view under a button) takes the press away, so
// the button does not click.
class EventSystem : public ComponentOf<EventSystem> {
public:
    float dragThreshold = 10;  // window pixels

    static void Describe(FieldList<EventSystem>& f);

    // The event system enabled most recently in the current runtime, or nullptr.
    static EventSystem* current();

    // Every raycast target under a window point over every canvas, topmost first. Lays the
    // canvases out first, so it answers for what the next frame will show.
    static void RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& results);
    // Whether the finger (the mouse is finger 0) is over a raycast target.
    bool IsPointerOverGameObject(int fingerId = 0) const;

    void OnEnable() override;
    void OnDisable() override;

    // One frame of pointer processing; the input-phase hook calls it.
    void Process();

private:
    struct Slot {
        bool used = false;
        PointerEventData data;
    };
    Slot* SlotFor(int fingerId, bool create);
    void UpdateHit(PointerEventData& d);
    void Press(PointerEventData& d);
    void Move(PointerEventData& d);
    void Release(PointerEventData& d, bool canceled);
    void ForgetDestroyed();
    void CancelAll();
    void Scroll(const Vector2& position, const Vector2& delta);

    Transient<std::array<Slot, 10>> slots_{};
    Transient<PointerEventData> wheel_;
    Transient<std::vector<RaycastResult>> results_;
    Transient<std::uint64_t> inputHook_ = 0;
    Transient<std::uint64_t> sweepHook_ = 0;
};

}  // namespace engine
