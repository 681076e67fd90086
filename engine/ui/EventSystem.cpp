/*
 * Pointer state lives in a fixed set of slots, one per tracked finger, and Process walks the touch
 * list each frame to drive Press, Move and Release on the matching slot. Those three pass the
 * slot's PointerEventData to the handlers, so what one step stores there (press object, drag
 * object, click eligibility) decides what the next may send. UpdateHit refreshes the object under
 * the finger through RaycastAll. OnEnable installs the two frame hooks, and OnDisable removes them
 * before releasing the fingers still held. The slots hold raw object pointers across frames, so
 * ForgetDestroyed has to run before destroyed objects are freed.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <limits>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/run/Runtime.h"

namespace engine {

namespace {

// The enabled event systems of a runtime, the most recently enabled last.
struct EventSystems {
    std::vector<EventSystem*> list;
};

using namespace pointer_events;

}  // namespace

void EventSystem::Describe(FieldList<EventSystem>& f) {
    f("dragThreshold", &EventSystem::dragThreshold);
}

EventSystem* EventSystem::current() {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt)
        return nullptr;
    auto* systems = rt->Find<EventSystems>();
    // The newest enabled system is at the back; once it is disabled, the one enabled before it
    // becomes current again.
    return systems && !systems->list.empty() ? systems->list.back() : nullptr;
}

void EventSystem::OnEnable() {
    Runtime& rt = Runtime::Current();
    rt.Get<EventSystems>().list.push_back(this);
    // UpdateHit refills this one vector for every raycast, so up to 32 hits need no new
    // allocation.
    results_.reserve(32);
    // Right after the touch list is rebuilt, before any component's Update reads it.
    inputHook_ = rt.AddHook(
        FramePhase::Input, [this] { Process(); }, 100);
    // Last thing before the frame's destroys are carried out.
    sweepHook_ = rt.AddHook(
        FramePhase::Render, [this] { ForgetDestroyed(); }, std::numeric_limits<int>::max());
}

void EventSystem::OnDisable() {
    Runtime& rt = Runtime::Current();
    // Erasing by value lets systems be disabled in any order, not just newest first.
    std::erase(rt.Get<EventSystems>().list, this);
    rt.RemoveHook(inputHook_);
    rt.RemoveHook(sweepHook_);
    CancelAll();
}

void EventSystem::RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& results) {
    results.clear();
    CanvasSystem& canvases = CanvasSystem::Instance();
    // Layout has to come before the raycasts, which would otherwise test rectangles from before
    // this frame's changes.
    canvases.LayoutAll();
    const auto& list = canvases.canvases();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)->Raycast(screenPoint, results);
}

// Answers from the last stored raycast without making a new one; a finger that holds no slot gives
// false.
bool EventSystem::IsPointerOverGameObject(int fingerId) const {
    for (const Slot& s : slots_)
        if (s.used && s.data.fingerId == fingerId)
            return s.data.pointerCurrentRaycast != nullptr;
    return false;
}

// Looks for the finger's own slot first, so a finger never takes a second one, and takes a free
// slot only when create is set.
EventSystem::Slot* EventSystem::SlotFor(int fingerId, bool create) {
    for (Slot& s : slots_)
        if (s.used && s.data.fingerId == fingerId)
            return &s;
    if (!create)
        return nullptr;
    for (Slot& s : slots_) {
        if (!s.used) {
            // Resetting the whole slot keeps the previous finger's press, drag and position out of
            // the new touch.
            s = Slot{};
            s.used = true;
            s.data.fingerId = fingerId;
            return &s;
        }
    }
    return nullptr;  // more fingers than slots: the extra ones are not tracked
}

void EventSystem::UpdateHit(PointerEventData& d) {
    RaycastAll(d.position, results_);
    d.pointerCurrentRaycast = results_.empty() ? nullptr : results_.front().gameObject;
}

void EventSystem::Press(PointerEventData& d) {
    UpdateHit(d);
    GameObject* hit = d.pointerCurrentRaycast;
    d.pressPosition = d.position;
    d.eligibleForClick = true;
    d.dragging = false;
    // Set before any handler runs, so that a change made by a handler still stands when Move reads
    // it.
    d.useDragThreshold = true;
    d.rawPointerPress = hit;
    GameObject* press = ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // Nothing took the down, so the nearest click handler becomes the press object; a widget that
    // handles only clicks can still get one.
    if (!press)
        press = GetEventHandler<IPointerClickHandler>(hit);
    d.pointerPress = press;
    // Looked up apart from the press object, so the two may differ, as with a button inside a
    // scrolling list.
    d.pointerDrag = GetEventHandler<IDragHandler>(hit);
    if (d.pointerDrag)
        Execute<IInitializePotentialDragHandler>(
            d.pointerDrag,
            [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Move(PointerEventData& d) {
    // A finger that has not moved keeps its earlier hit, which saves a raycast.
    if (d.delta != Vector2(0))
        UpdateHit(d);
    if (!d.pointerDrag)
        return;
    if (!d.dragging) {
        // Measured from the press position, not the last frame: with a threshold of 10, an offset
        // of (6, 8) has length 10 and counts as far.
        const bool far = glm::length(d.position - d.pressPosition) >= dragThreshold;
        if (d.useDragThreshold && !far)
            return;
        // Reached without far only when the threshold is switched off; even then a drag waits for
        // some movement.
        if (d.delta == Vector2(0) && !far)
            return;
        d.dragging = true;
        Execute<IBeginDragHandler>(d.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        // The press object gets its up now. Clearing the pointers afterwards keeps Release from
        // sending it a second up or a click.
        if (d.pointerPress != d.pointerDrag) {
            Execute<IPointerUpHandler>(d.pointerPress,
                                       [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            d.pointerPress = nullptr;
            d.rawPointerPress = nullptr;
        }
    }
    // Runs in the frame the drag begins too, so that frame's movement is not lost. The drag object
    // is checked again because OnBeginDrag ran in between.
    if (d.dragging && d.delta != Vector2(0) && d.pointerDrag)
        Execute<IDragHandler>(d.pointerDrag, [&](IDragHandler& h) { h.OnDrag(d); });
}

// A canceled release skips the raycast and the click, but up and end-drag are still sent so that
// handlers can leave their pressed or dragging state.
void EventSystem::Release(PointerEventData& d, bool canceled) {
    if (!canceled)
        UpdateHit(d);
    GameObject* press = d.pointerPress;
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // Check the press handler again: the up handler may have switched it off.
    if (!canceled && press && d.eligibleForClick &&
        GetEventHandler<IPointerClickHandler>(d.pointerCurrentRaycast) == press)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    // The dragging flag is still set while the up and click handlers run, so they can tell a drag
    // from a plain tap.
    if (d.dragging && d.pointerDrag)
        Execute<IEndDragHandler>(d.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.pointerPress = d.rawPointerPress = d.pointerDrag = nullptr;
    d.dragging = false;
    d.eligibleForClick = false;
}

void EventSystem::Scroll(const Vector2& position, const Vector2& delta) {
    // The wheel has its own event data, so scrolling does not disturb a finger's press or drag.
    PointerEventData& d = wheel_;
    d.position = position;
    d.scrollDelta = delta;
    UpdateHit(d);
    ExecuteHierarchy<IScrollHandler>(d.pointerCurrentRaycast,
                                     [&](IScrollHandler& h) { h.OnScroll(d); });
    // ForgetDestroyed sweeps the slots but not the wheel data, so the hit must not outlive this
    // call.
    d.pointerCurrentRaycast = nullptr;
}

void EventSystem::Process() {
    const Input& input = Input::Instance();
    if (input.scrollDelta() != Vector2(0))
        Scroll(input.scrollPosition(), input.scrollDelta());
    for (const Touch& t : input.touches()) {
        const bool began = t.phase == TouchPhase::Began;
        // Only a Began touch may claim a slot; a finger that found none free is ignored until it
        // begins again.
        Slot* slot = SlotFor(t.fingerId, began);
        if (!slot)
            continue;
        PointerEventData& d = slot->data;
        // A new slot has no earlier position, so its first delta is zero; later a finger going
        // from x 100 to 104 gives 4.
        d.delta = began ? Vector2(0) : t.position - d.position;
        d.position = t.position;
        switch (t.phase) {
            case TouchPhase::Began:
                Press(d);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                Move(d);
                break;
            case TouchPhase::Ended:
                // Delivers the last stretch of movement first, which may itself start a drag and
                // so rule out a click.
                Move(d);
                Release(d, false);
                slot->used = false;
                break;
            case TouchPhase::Canceled:
                Release(d, true);
                slot->used = false;
                break;
        }
    }
    // A finger that vanished from the list without an end (the list was reset) is let go.
    for (Slot& s : slots_) {
        if (!s.used)
            continue;
        bool listed = false;
        for (const Touch& t : input.touches())
            listed |= t.fingerId == s.data.fingerId;
        if (!listed) {
            Release(s.data, true);
            s.used = false;
        }
    }
}

void EventSystem::ForgetDestroyed() {
    // Takes the pointer by reference so that the slot's own field is cleared.
    auto forget = [](GameObject*& go) {
        if (go && go->destroyed())
            go = nullptr;
    };
    for (Slot& s : slots_) {
        if (!s.used)
            continue;
        forget(s.data.pointerCurrentRaycast);
        forget(s.data.rawPointerPress);
        forget(s.data.pointerPress);
        forget(s.data.pointerDrag);
    }
}

void EventSystem::CancelAll() {
    // Objects going away (the interface torn down with a finger still on it) hear nothing more.
    ForgetDestroyed();
    for (Slot& s : slots_) {
        if (!s.used)
            continue;
        Release(s.data, true);
        s.used = false;
    }
}

ENGINE_REGISTER_COMPONENT(EventSystem)

}  // namespace engine
