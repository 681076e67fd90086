#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"

namespace engine {

// One finger's pointer as the event system tracks it from press to release.
struct PointerEventData {
    int fingerId = 0;
    Vector2 position{0};  // window pixels, origin bottom-left
    Vector2 delta{0};     // since the previous frame
    Vector2 pressPosition{0};
    GameObject* pointerCurrentRaycast = nullptr;  // topmost raycast target under the finger
    GameObject* rawPointerPress = nullptr;        // what the press landed on
    GameObject* pointerPress = nullptr;           // the handler that took the press
    GameObject* pointerDrag = nullptr;            // the handler that takes drags
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    Vector2 scrollDelta{0};  // wheel notches, up and right positive (scroll events only)
};

// Interfaces a component implements to receive pointer events. An event goes to the nearest
// object, from the one hit up through its parents, that has an active and enabled component
// implementing the interface, and to every such component of that object.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
// Called at the press on the drag handler, before any drag: a handler that wants every movement
// (a slider) switches the drag threshold off here.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

// The mouse wheel over the object.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& data) = 0;
};

namespace pointer_events {

template <class I>
bool Handles(const GameObject* go) {
    for (auto& c : go->components())
        if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled())
            return true;
    return false;
}

// The nearest object from go up that handles I, or nullptr.
template <class I>
GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (Handles<I>(t->gameObject()))
            return t->gameObject();
    return nullptr;
}

// Calls f on every active, enabled component of go implementing I; true if there was one. A
// handler may deactivate or destroy objects, so each component is checked just before its call.
template <class I, class F>
bool Execute(GameObject* go, F&& f) {
    if (!go)
        return false;
    bool any = false;
    const auto& comps = go->components();
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (auto* h = dynamic_cast<I*>(c); h && c->isActiveAndEnabled()) {
            any = true;
            f(*h);
        }
    }
    return any;
}

template <class I, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& f) {
    GameObject* target = GetEventHandler<I>(go);
    if (target)
        Execute<I>(target, f);
    return target;
}

}  // namespace pointer_events

}  // namespace engine
