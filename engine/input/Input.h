#pragma once

#include <vector>

#include "engine/core/Function.h"
#include "engine/core/MathTypes.h"

namespace engine {

class Runtime;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0};       // window pixels, origin bottom-left
    Vector2 deltaPosition{0};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// The touch list, rebuilt at the start of every frame from the finger events that sources (the
// SDL window, tests, bots) reported since the previous frame. An ended touch is listed in the
// frame it ends and gone the next; a press released within one frame is listed as Began in that
// frame and Ended in the next, so no tap is lost. Touches are listed in the order they began.
class Input {
public:
    explicit Input(Runtime& runtime);
    static Input& Instance();

    int touchCount() const { return static_cast<int>(touches().size()); }
    // An index outside the list is logged and answered with an ended touch at the origin.
    const Touch& GetTouch(int index) const;
    // The touches that belong to the game: every touch but those that began on an overlay.
    const std::vector<Touch>& touches() const { return overlayFingers_.empty() ? touches_ : game_; }

    // Something drawn over the whole game and its interface (an ad's video or banner) owns the
    // touches that begin on it, as a view laid over the game would on a phone. The test tells
    // whether a window point lies on the overlay; such touches are left out of touches() until
    // they end and are listed in overlayTouches() instead. Touches already down stay the game's.
    void SetOverlayHitTest(Function<bool(const Vector2&)> hitTest);
    const std::vector<Touch>& overlayTouches() const { return overlay_; }

    // Finger events from a source, applied at the next frame's input step.
    void PressFinger(int fingerId, const Vector2& position);
    void MoveFinger(int fingerId, const Vector2& position);
    void MoveFingerBy(int fingerId, const Vector2& delta);
    void ReleaseFinger(int fingerId, const Vector2& position);
    void ReleaseFinger(int fingerId);
    // Ends every touch (the window lost focus, an overlay took over).
    void CancelAll();
    // Ends one touch without a release: whatever it was doing is dropped, not completed.
    void CancelFinger(int fingerId);

    // The mouse wheel: turned by delta (notches; up and right positive) over a window point.
    // What the wheel did since the previous frame, and where, once the input step has run.
    void ScrollWheel(const Vector2& position, const Vector2& delta);
    const Vector2& scrollDelta() const { return scrollDelta_; }
    const Vector2& scrollPosition() const { return scrollPosition_; }

    // Where a finger would be after the queued events, for sources that only know deltas.
    bool FingerPosition(int fingerId, Vector2& out) const;

    // Applies the queued events; the runtime calls it in the input phase of each frame.
    void Pump();

private:
    enum class Kind { Press, Move, Release, Cancel, CancelAll };
    struct RawEvent {
        Kind kind;
        int fingerId;
        Vector2 position;
    };
    Touch* FindTouch(int fingerId);
    bool HasDeferred(int fingerId) const;

    std::vector<Touch> touches_;
    std::vector<RawEvent> queue_;
    std::vector<RawEvent> working_;
    // Events held for the next frame: a release of a press that began in this frame, a press of
    // a finger that ended in this frame, and whatever that finger did after them.
    std::vector<RawEvent> deferred_;

    void SplitOverlayTouches();
    Function<bool(const Vector2&)> overlayHitTest_;
    std::vector<int> overlayFingers_;
    std::vector<Touch> game_;
    std::vector<Touch> overlay_;

    Vector2 pendingScroll_{0};
    Vector2 pendingScrollAt_{0};
    Vector2 scrollDelta_{0};
    Vector2 scrollPosition_{0};
};

}  // namespace engine
