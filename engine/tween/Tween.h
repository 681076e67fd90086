#pragma once

#include "engine/core/Function.h"
#include "engine/core/MathTypes.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class CanvasGroup;

class Component;
class GameObject;
class Transform;

// Starts tweens on the current runtime's TweenEngine. Each returns a handle for further set-up;
// a missing target is refused with a log line and gives an empty handle. Tweens run from the
// value the target has when they start (after their delay) to the value given.
class Tween {
public:
    Tween() = delete;

    static TweenHandle Move(Transform* t, const Vector3& to, float duration);
    static TweenHandle LocalMove(Transform* t, const Vector3& to, float duration);
    static TweenHandle LocalMoveX(Transform* t, float to, float duration);
    static TweenHandle LocalMoveY(Transform* t, float to, float duration);
    static TweenHandle LocalMoveZ(Transform* t, float to, float duration);
    // Euler angles in degrees.
    static TweenHandle Rotate(Transform* t, const Vector3& to, float duration,
                              RotateMode mode = RotateMode::Shortest);
    static TweenHandle LocalRotate(Transform* t, const Vector3& to, float duration,
                                   RotateMode mode = RotateMode::Shortest);
    // The local scale.
    static TweenHandle Scale(Transform* t, const Vector3& to, float duration);
    static TweenHandle Scale(Transform* t, float to, float duration);

    // Any float, e.g. a slider value or an alpha. The tween ends with its target: pass the
    // component or object the getter and setter reach into. Without a target the caller must
    // kill the tween before what the setter touches goes away.
    // A canvas group's alpha, the group owning the tween; linear unless eased otherwise.
    static TweenHandle Fade(CanvasGroup* group, float to, float duration);
    static TweenHandle To(const Component* target, Function<float()> getter,
                          Function<void(float)> setter, float to, float duration);
    static TweenHandle To(const GameObject* target, Function<float()> getter,
                          Function<void(float)> setter, float to, float duration);
    static TweenHandle To(Function<float()> getter, Function<void(float)> setter, float to,
                          float duration);

    // Kills every tween of the target (for an object: those of its transform and of its
    // components too); returns how many were killed.
    static int KillAll(const GameObject* target, bool complete = false);
    static int KillAll(const Transform* target, bool complete = false);
    static int KillAll(const Component* target, bool complete = false);
};

}  // namespace engine
