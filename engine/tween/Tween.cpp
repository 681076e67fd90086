/*
 * Turns each kind of tween into a filled-in record of the current runtime's TweenEngine. The
 * transform factories go through one helper that refuses a null target and creates the record; the
 * float ones go through another that needs both a getter and a setter. Only end values are written
 * here, since the engine reads the start values itself when the tween begins to move. Starting a
 * tween makes the engine if the runtime has none yet, whereas the kill functions only look it up.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Math.h"
#include "engine/ui/CanvasGroup.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// The warning goes to the current runtime's log, so a runtime must exist even for a refused call.
bool Refuse(const char* factory, const char* what) {
    Runtime::Current().log().Write(
        LogLevel::Warning, std::string("Tween::") + factory + ": " + what + ", no tween started");
    return false;
}

// On a null transform this returns null and leaves the handle as the caller made it, so the
// factories hand back an empty handle. Otherwise the transform's game object is recorded as the
// owner, which is what ends the tween with that object and lets a kill by object find it.
TweenRecord* OnTransform(const char* factory, Transform* t, TweenProperty property, float duration,
                         TweenHandle& handle) {
    if (!t) {
        Refuse(factory, "no transform given");
        return nullptr;
    }
    return &TweenEngine::Instance().Create(property, t, nullptr, t->gameObject(), duration, handle);
}

TweenHandle Vector(const char* factory, Transform* t, TweenProperty property, const Vector3& to,
                   float duration) {
    TweenHandle h;
    if (TweenRecord* r = OnTransform(factory, t, property, duration, h))
        r->to = to;
    return h;
}

// The axis indexes the local position vector: 0 is x, 1 is y, 2 is z.
TweenHandle Axis(const char* factory, Transform* t, int axis, float to, float duration) {
    TweenHandle h;
    if (TweenRecord* r = OnTransform(factory, t, TweenProperty::LocalAxis, duration, h)) {
        r->axis = axis;
        r->toValue = to;
    }
    return h;
}

TweenHandle Rotation(const char* factory, Transform* t, TweenProperty property, const Vector3& to,
                     float duration, RotateMode mode) {
    TweenHandle h;
    if (TweenRecord* r = OnTransform(factory, t, property, duration, h)) {
        r->rotateMode = mode;
        r->to = to;
        // The end is kept both as Euler angles and as a quaternion, because the engine mixes
        // angles for FullTurn and slerps quaternions for Shortest. With (0, 720, 0) the quaternion
        // alone would lose the two turns.
        r->toRotation = QuaternionFromEuler(to);
    }
    return h;
}

TweenHandle Value(const char* factory, const Component* component, const GameObject* object,
                  Function<float()> getter, Function<void(float)> setter, float to,
                  float duration) {
    TweenHandle h;
    // Checked before a record is created, so a refused call takes nothing from the pool.
    if (!getter || !setter) {
        Refuse(factory, "a getter and a setter are needed");
        return h;
    }
    // At most one of component and object is given; for a component the engine works out the
    // object itself. With neither, the tween is untracked and no target's end will stop it.
    TweenRecord& r = TweenEngine::Instance().Create(TweenProperty::Float, nullptr, component,
                                                    object, duration, h);
    r.getter = std::move(getter);
    r.setter = std::move(setter);
    r.toValue = to;
    return h;
}

}  // namespace

TweenHandle Tween::Move(Transform* t, const Vector3& to, float duration) {
    return Vector("Move", t, TweenProperty::Position, to, duration);
}

TweenHandle Tween::LocalMove(Transform* t, const Vector3& to, float duration) {
    return Vector("LocalMove", t, TweenProperty::LocalPosition, to, duration);
}

TweenHandle Tween::LocalMoveX(Transform* t, float to, float duration) {
    return Axis("LocalMoveX", t, 0, to, duration);
}

TweenHandle Tween::LocalMoveY(Transform* t, float to, float duration) {
    return Axis("LocalMoveY", t, 1, to, duration);
}

TweenHandle Tween::LocalMoveZ(Transform* t, float to, float duration) {
    return Axis("LocalMoveZ", t, 2, to, duration);
}

TweenHandle Tween::Rotate(Transform* t, const Vector3& to, float duration, RotateMode mode) {
    return Rotation("Rotate", t, TweenProperty::Rotation, to, duration, mode);
}

TweenHandle Tween::LocalRotate(Transform* t, const Vector3& to, float duration, RotateMode mode) {
    return Rotation("LocalRotate", t, TweenProperty::LocalRotation, to, duration, mode);
}

TweenHandle Tween::Scale(Transform* t, const Vector3& to, float duration) {
    return Vector("Scale", t, TweenProperty::LocalScale, to, duration);
}

TweenHandle Tween::Scale(Transform* t, float to, float duration) {
    return Vector("Scale", t, TweenProperty::LocalScale, Vector3(to), duration);
}

TweenHandle Tween::Fade(CanvasGroup* group, float to, float duration) {
    // The lambdas only store the pointer, and To refuses a null group before either could run.
    // SetEase on the resulting empty handle then changes nothing.
    return To(
               group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, to,
               duration)
        .SetEase(Ease::Linear);
}

TweenHandle Tween::To(const Component* target, Function<float()> getter,
                      Function<void(float)> setter, float to, float duration) {
    if (!target) {
        Refuse("To", "no target component given");
        return {};
    }
    return Value("To", target, nullptr, std::move(getter), std::move(setter), to, duration);
}

TweenHandle Tween::To(const GameObject* target, Function<float()> getter,
                      Function<void(float)> setter, float to, float duration) {
    if (!target) {
        Refuse("To", "no target object given");
        return {};
    }
    return Value("To", nullptr, target, std::move(getter), std::move(setter), to, duration);
}

TweenHandle Tween::To(Function<float()> getter, Function<void(float)> setter, float to,
                      float duration) {
    return Value("To", nullptr, nullptr, std::move(getter), std::move(setter), to, duration);
}

int Tween::KillAll(const GameObject* target, bool complete) {
    // CurrentOrNull and Find keep a kill from creating an engine, so it can be called late in
    // teardown: with no runtime or no engine the answer is 0.
    Runtime* runtime = Runtime::CurrentOrNull();
    TweenEngine* tweens = runtime ? runtime->Find<TweenEngine>() : nullptr;
    return tweens ? tweens->KillAll(target, complete) : 0;
}

int Tween::KillAll(const Transform* target, bool complete) {
    Runtime* runtime = Runtime::CurrentOrNull();
    TweenEngine* tweens = runtime ? runtime->Find<TweenEngine>() : nullptr;
    return tweens ? tweens->KillAll(target, complete) : 0;
}

int Tween::KillAll(const Component* target, bool complete) {
    Runtime* runtime = Runtime::CurrentOrNull();
    TweenEngine* tweens = runtime ? runtime->Find<TweenEngine>() : nullptr;
    return tweens ? tweens->KillAll(target, complete) : 0;
}

}  // namespace engine
