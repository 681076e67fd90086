/*
 * Turns chained calls into steps stamped with a frame number and hands each to the input when its
 * frame comes. A record per finger keeps the last frame taken and the position the script leaves
 * it at, so later calls can build on steps that have not played yet. Play runs once per input
 * phase and counts the frames itself.
 */
#include "platform/headless/ScriptedTouches.h"

#include <algorithm>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/run/Runtime.h"

namespace platform {

using engine::Vector2;

ScriptedTouches::ScriptedTouches(engine::Runtime& runtime) : input_(runtime.Get<engine::Input>()) {
    steps_.reserve(64);
    fingers_.reserve(4);
    // Before the touch list applies the frame's finger events.
    runtime.AddHook(
        engine::FramePhase::Input, [this] { Play(); }, -200);
}

ScriptedTouches& ScriptedTouches::Instance() {
    return engine::Runtime::Current().Get<ScriptedTouches>();
}

// A finger met for the first time starts from the input's position for it. The reference points
// into fingers_, so it holds only until another new finger is added.
ScriptedTouches::Finger& ScriptedTouches::FingerState(int finger) {
    for (Finger& f : fingers_)
        if (f.id == finger)
            return f;
    Vector2 at{0};
    input_.FingerPosition(finger, at);
    fingers_.push_back({finger, frame_, at});
    return fingers_.back();
}

ScriptedTouches& ScriptedTouches::Schedule(int finger, Kind kind, const Vector2& position,
                                           int gap) {
    Finger& f = FingerState(finger);
    // The later of the two counts: at frame 50, a finger last used in frame 10 gets 51, while one
    // scripted up to 60 gets 61.
    f.lastFrame = std::max(f.lastFrame, frame_) + gap;
    f.position = position;
    steps_.push_back({f.lastFrame, finger, kind, position});
    return *this;
}

ScriptedTouches& ScriptedTouches::PressAt(int finger, const Vector2& position) {
    return Schedule(finger, Kind::Press, position);
}

ScriptedTouches& ScriptedTouches::MoveTo(int finger, const Vector2& position) {
    return Schedule(finger, Kind::Move, position);
}

ScriptedTouches& ScriptedTouches::MoveBy(int finger, const Vector2& delta) {
    // The delta is added to the scripted position, not the present one: after a queued move to x
    // 100, a delta of 30 aims at 130.
    return Schedule(finger, Kind::Move, FingerState(finger).position + delta);
}

ScriptedTouches& ScriptedTouches::Release(int finger) {
    return Schedule(finger, Kind::Release, FingerState(finger).position);
}

ScriptedTouches& ScriptedTouches::Tap(int finger, const Vector2& position) {
    return PressAt(finger, position).Release(finger);
}

ScriptedTouches& ScriptedTouches::Hold(int finger, int frames) {
    Finger& f = FingerState(finger);
    // No step is queued, so Idle does not see a hold. At frame 10 with nothing scripted, holding 5
    // frames puts the next step in frame 16.
    f.lastFrame = std::max(f.lastFrame, frame_) + std::max(frames, 0);
    return *this;
}

ScriptedTouches& ScriptedTouches::Drag(int finger, std::span<const Vector2> path,
                                       int framesPerSegment, bool release) {
    if (path.empty()) {
        engine::Log::Warning("ScriptedTouches: a drag without points, ignored");
        return *this;
    }
    framesPerSegment = std::max(framesPerSegment, 1);
    PressAt(finger, path[0]);
    // The last k gives a factor of 1, so each point is reached: from x 0 to 30 in 3 frames the
    // moves go to 10, 20 and 30.
    for (std::size_t i = 1; i < path.size(); ++i)
        for (int k = 1; k <= framesPerSegment; ++k)
            MoveTo(finger,
                   glm::mix(path[i - 1], path[i], static_cast<float>(k) / framesPerSegment));
    if (release)
        Release(finger);
    return *this;
}

bool ScriptedTouches::Idle(int finger) const {
    return std::none_of(steps_.begin(), steps_.end(),
                        [finger](const Step& s) { return s.finger == finger; });
}

void ScriptedTouches::Clear() {
    steps_.clear();
    // The records counted on steps that will now not play, so both frame and position go back to
    // the present.
    for (Finger& f : fingers_) {
        f.lastFrame = frame_;
        input_.FingerPosition(f.id, f.position);
    }
}

void ScriptedTouches::Play() {
    ++frame_;
    // Steps of several fingers are not sorted by frame, so the whole list is searched. Those due
    // together are delivered in the order they were scripted.
    for (const Step& s : steps_) {
        if (s.frame > frame_)
            continue;
        switch (s.kind) {
            case Kind::Press:
                input_.PressFinger(s.finger, s.position);
                break;
            case Kind::Move:
                input_.MoveFinger(s.finger, s.position);
                break;
            case Kind::Release:
                input_.ReleaseFinger(s.finger, s.position);
                break;
        }
    }
    std::erase_if(steps_, [this](const Step& s) { return s.frame <= frame_; });
}

}  // namespace platform
