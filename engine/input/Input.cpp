/*
 * Turns finger events into a touch list that holds still for a frame. The press, move, release and
 * cancel calls only append to queue_; Pump, hooked into the input phase, ages the touches of the
 * last frame, then applies the held-over events followed by the new ones. An event that would hide
 * a touch's beginning or end goes to deferred_ for the next frame. At the end the touches are
 * split between game and overlay by the finger ids in overlayFingers_.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <string>

#include "engine/run/Runtime.h"

namespace engine {

Input::Input(Runtime& runtime) {
    touches_.reserve(16);
    queue_.reserve(64);
    working_.reserve(64);
    deferred_.reserve(16);
    overlayFingers_.reserve(16);
    game_.reserve(16);
    overlay_.reserve(16);
    // The hook captures this, so the object must stay at its address for as long as the runtime
    // can call it.
    runtime.AddHook(
        FramePhase::Input, [this] { Pump(); }, -100);
}

Input& Input::Instance() {
    return Runtime::Current().Get<Input>();
}

const Touch& Input::GetTouch(int index) const {
    if (index >= 0 && index < touchCount())
        return touches()[static_cast<std::size_t>(index)];
    // Static, because the caller gets a reference that has to outlive this call.
    static const Touch kNoTouch{-1, Vector2(0), Vector2(0), TouchPhase::Ended};
    Log::Error("Input: GetTouch(" + std::to_string(index) + ") with " +
               std::to_string(touchCount()) + " touches");
    return kNoTouch;
}

void Input::PressFinger(int fingerId, const Vector2& position) {
    queue_.push_back({Kind::Press, fingerId, position});
}

void Input::MoveFinger(int fingerId, const Vector2& position) {
    queue_.push_back({Kind::Move, fingerId, position});
}

void Input::MoveFingerBy(int fingerId, const Vector2& delta) {
    Vector2 at{0};
    // The delta is added to where the queued events leave the finger, so from x = 10 two calls of
    // +5 queue moves to 15 and 20. A finger that is not down queues nothing.
    if (FingerPosition(fingerId, at))
        MoveFinger(fingerId, at + delta);
}

void Input::ReleaseFinger(int fingerId, const Vector2& position) {
    queue_.push_back({Kind::Release, fingerId, position});
}

void Input::ReleaseFinger(int fingerId) {
    Vector2 at{0};
    if (FingerPosition(fingerId, at))
        ReleaseFinger(fingerId, at);
}

void Input::CancelAll() {
    // The finger id 0 is only a filler; code that matches events by finger has to check the kind
    // first, or this would pass for an event of finger 0.
    queue_.push_back({Kind::CancelAll, 0, {}});
}

void Input::CancelFinger(int fingerId) {
    queue_.push_back({Kind::Cancel, fingerId, {}});
}

void Input::ScrollWheel(const Vector2& position, const Vector2& delta) {
    // Several turns within a frame add up, while the last position wins.
    pendingScroll_ += delta;
    pendingScrollAt_ = position;
}

void Input::SetOverlayHitTest(Function<bool(const Vector2&)> hitTest) {
    overlayHitTest_ = std::move(hitTest);
}

// Starts from the listed touch and replays deferred_ before queue_, the order in which Pump will
// take them. Read out only when the result is true: it may have been written before a later
// release or cancel made the answer false.
bool Input::FingerPosition(int fingerId, Vector2& out) const {
    bool found = false;
    for (const Touch& t : touches_) {
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended &&
            t.phase != TouchPhase::Canceled) {
            out = t.position;
            found = true;
        }
    }
    auto replay = [&](const RawEvent& e) {
        if (e.kind == Kind::CancelAll)
            found = false;
        if (e.fingerId != fingerId || e.kind == Kind::CancelAll)
            return;
        if (e.kind == Kind::Release || e.kind == Kind::Cancel) {
            found = false;
        } else {
            out = e.position;
            found = true;
        }
    };
    for (const RawEvent& e : deferred_)
        replay(e);
    for (const RawEvent& e : queue_)
        replay(e);
    return found;
}

bool Input::HasDeferred(int fingerId) const {
    for (const RawEvent& e : deferred_)
        if (e.fingerId == fingerId && e.kind != Kind::CancelAll)
            return true;
    return false;
}

// The pointer goes into touches_, so it may dangle once a touch is added or erased; Pump looks it
// up anew for each event.
Touch* Input::FindTouch(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId)
            return &t;
    return nullptr;
}

void Input::Pump() {
    // Touches that ended have been listed for their one frame and go before new events are
    // applied. Their ids leave overlayFingers_ too, so a later press with the same id is tested
    // against the overlay afresh.
    std::erase_if(touches_, [this](const Touch& t) {
        const bool over = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (over)
            std::erase(overlayFingers_, t.fingerId);
        return over;
    });
    // A touch without events this frame thus reads as Stationary with no movement. Began is
    // cleared here as well, which lets a release held over from the last frame go through.
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0);
    }

    scrollDelta_ = pendingScroll_;
    scrollPosition_ = pendingScrollAt_;
    pendingScroll_ = Vector2(0);

    // Held-over events are older, so they go first. The loop runs over this copy because it
    // appends to deferred_ as it goes.
    working_.clear();
    working_.insert(working_.end(), deferred_.begin(), deferred_.end());
    working_.insert(working_.end(), queue_.begin(), queue_.end());
    deferred_.clear();
    queue_.clear();

    for (const RawEvent& e : working_) {
        if (e.kind == Kind::CancelAll) {
            for (Touch& t : touches_)
                t.phase = TouchPhase::Canceled;
            deferred_.clear();  // what came before the cancel is moot
            continue;
        }
        // Once one event of a finger waits for the next frame, the rest of its events wait too,
        // so they keep their order.
        if (HasDeferred(e.fingerId)) {
            deferred_.push_back(e);
            continue;
        }
        Touch* t = FindTouch(e.fingerId);
        switch (e.kind) {
            case Kind::Press:
                if (t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled) {
                    // A second press of a finger that is down reads as a move.
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                    if (t->phase == TouchPhase::Stationary)
                        t->phase = TouchPhase::Moved;
                } else if (!t) {
                    // The overlay is tested only at the press, so a touch keeps its owner even
                    // when it slides on or off the overlay.
                    touches_.push_back({e.fingerId, e.position, Vector2(0), TouchPhase::Began});
                    if (overlayHitTest_ && overlayHitTest_(e.position))
                        overlayFingers_.push_back(e.fingerId);
                } else {
                    deferred_.push_back(e);  // that finger ended this frame; press next frame
                }
                break;
            case Kind::Move:
                if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)
                    break;
                if (t->phase == TouchPhase::Began) {
                    t->position = e.position;  // still beginning; the move shows next frame
                } else {
                    // Moves within a frame add up: from x = 10, moves to 13 and 18 give a delta of
                    // 3 + 5 = 8.
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                    t->phase = TouchPhase::Moved;
                }
                break;
            case Kind::Release:
                if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)
                    break;
                // A press at x = 10 and a release at 14 in one frame give Began at 10 now, then
                // Ended at 14 with a delta of 4 in the next frame.
                if (t->phase == TouchPhase::Began) {
                    deferred_.push_back(e);
                } else {
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                    t->phase = TouchPhase::Ended;
                }
                break;
            case Kind::Cancel:
                // A touch that has only just begun is still cancelled in its next frame, so
                // that it is seen to begin at all.
                if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)
                    break;
                if (t->phase == TouchPhase::Began)
                    deferred_.push_back(e);
                else
                    t->phase = TouchPhase::Canceled;
                break;
            // Dealt with before the switch.
            case Kind::CancelAll:
                break;
        }
    }
    SplitOverlayTouches();
}

void Input::SplitOverlayTouches() {
    game_.clear();
    overlay_.clear();
    // With no overlay finger touches() returns touches_ itself, so game_ can stay empty and
    // nothing is copied.
    if (overlayFingers_.empty())
        return;
    for (const Touch& t : touches_) {
        const bool overlay = std::find(overlayFingers_.begin(), overlayFingers_.end(),
                                       t.fingerId) != overlayFingers_.end();
        (overlay ? overlay_ : game_).push_back(t);
    }
}

}  // namespace engine
