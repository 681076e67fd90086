#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {
class Input;
class Runtime;
}  // namespace engine

namespace platform {

// Touches played out over frames for tests and bots, through the same touch list that a
// person's fingers fill. Every call is queued behind whatever is already scripted for that
// finger, one frame later; a finger with nothing queued starts at the next frame. Calls chain:
//   touches.PressAt(0, {540, 900}).MoveBy(0, {30, 0}).Release(0);   // three frames
// Positions are window pixels with the origin bottom-left.
class ScriptedTouches {
public:
    explicit ScriptedTouches(engine::Runtime& runtime);
    static ScriptedTouches& Instance();

    ScriptedTouches& PressAt(int finger, const engine::Vector2& position);
    ScriptedTouches& MoveTo(int finger, const engine::Vector2& position);
    ScriptedTouches& MoveBy(int finger, const engine::Vector2& delta);
    ScriptedTouches& Release(int finger);
    // Press, then release in the following frame.
    ScriptedTouches& Tap(int finger, const engine::Vector2& position);
    // Leaves the finger as it is for that many frames before its next scripted step.
    ScriptedTouches& Hold(int finger, int frames);
    // Presses at the first point and reaches each following point in framesPerSegment equal
    // moves, one per frame; then lifts the finger at the last point unless told not to.
    ScriptedTouches& Drag(int finger, std::span<const engine::Vector2> path,
                          int framesPerSegment = 1, bool release = true);

    // Nothing (for that finger) is waiting to be played.
    bool Idle() const { return steps_.empty(); }
    bool Idle(int finger) const;
    // Drops every step not yet played; fingers that are down stay down.
    void Clear();

private:
    enum class Kind { Press, Move, Release };
    struct Step {
        std::int64_t frame;
        int finger;
        Kind kind;
        engine::Vector2 position;
    };
    struct Finger {
        int id;
        std::int64_t lastFrame;    // frame of the finger's last scripted step
        engine::Vector2 position;  // where the script leaves it
    };

    Finger& FingerState(int finger);
    ScriptedTouches& Schedule(int finger, Kind kind, const engine::Vector2& position, int gap = 1);
    void Play();

    engine::Input& input_;
    std::int64_t frame_ = 0;
    std::vector<Step> steps_;
    std::vector<Finger> fingers_;
};

}  // namespace platform
