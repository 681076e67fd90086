#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Function.h"
#include "engine/core/Lifetime.h"
#include "engine/core/MathTypes.h"
#include "engine/core/MathValue.h"
#include "engine/core/SerialPool.h"
#include "engine/run/Runtime.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Component;
class GameObject;
class Transform;

enum class TweenProperty {
    Position,
    LocalPosition,
    LocalAxis,  // one axis of the local position
    Rotation,
    LocalRotation,
    LocalScale,
    Float,  // any value through a getter and a setter
};

enum class RotateMode {
    Shortest,  // the shortest way to the end rotation
    FullTurn,  // turns through the Euler angles as given, past 360 degrees: (0, 720, 0) spins twice
};

// One pooled tween. Records are reused, never freed while the engine lives.
struct TweenRecord {
    std::uint64_t serial = 0;  // 0 while the record is in the pool
    std::uint32_t slot = 0;
    TweenProperty property = TweenProperty::Float;
    RotateMode rotateMode = RotateMode::Shortest;
    int axis = 0;

    // The target: a transform, or a float reached through getter and setter, owned by object
    // (or by component) whose life is watched so the tween ends with it.
    Transform* transform = nullptr;
    const GameObject* object = nullptr;
    const Component* component = nullptr;
    bool tracked = false;
    Lifetime::Watch life;
    Function<float()> getter;
    Function<void(float)> setter;

    Vector3 from{0}, to{0};
    QuaternionValue fromRotation, toRotation;
    float fromValue = 0, toValue = 0;

    float duration = 0;
    float delay = 0;
    double elapsed = 0;  // seconds since the first update, delay included
    Ease ease = Ease::Linear;
    int loops = 1;  // negative: endless
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool autoKill = true;
    bool started = false;   // start values read
    bool finished = false;  // at its end, waiting for a kill (auto-kill off)
    std::int64_t createdFrame = 0;
    Function<void()> onComplete;
    // Runs once when the tween goes, however it goes: completed, killed with or without
    // completing. Not when its target died, since what it captured usually died with it.
    Function<void()> onKill;
};

// The tweens of one runtime, advanced in FramePhase::Tweens. A tween first moves in the frame
// after the one it was made in and ends in the first frame at least delay + duration x loops
// seconds later, so its timing matches routine waits. A tween whose target is destroyed ends
// quietly; one on an inactive object runs on. Running tweens allocate nothing per frame;
// records come from a pool.
class TweenEngine {
public:
    explicit TweenEngine(Runtime& runtime);
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;
    ~TweenEngine();

    static TweenEngine& Instance();

    static constexpr std::size_t kPreparedTweens = 256;

    // A fresh record on a transform's object, a component or an object (either may be null for
    // a float tween nobody owns). Used by the Tween factories.
    TweenRecord& Create(TweenProperty property, Transform* transform, const Component* component,
                        const GameObject* object, float duration, TweenHandle& handle);

    TweenRecord* Find(TweenHandle handle);
    void Kill(TweenHandle handle, bool complete);
    // Kills every tween on the object (its transform and its components), on the transform
    // alone, or on the component; returns how many.
    int KillAll(const GameObject* object, bool complete);
    int KillAll(const Transform* transform, bool complete);
    int KillAll(const Component* component, bool complete);

    // Tweens not yet killed.
    std::size_t activeCount() const { return records_.live(); }
    // Records made so far; stays put while finished tweens are replaced by new ones.
    std::size_t poolSize() const { return records_.size(); }

private:
    struct Entry {
        std::uint32_t slot;
        std::uint64_t serial;
    };

    void Step();
    template <class Match>
    int KillWhere(Match match, bool complete);
    bool TargetGone(const TweenRecord& r) const;
    void Advance(TweenRecord& r);
    void CaptureStart(TweenRecord& r);
    void Apply(TweenRecord& r, float eased);
    void ApplyEnd(TweenRecord& r, bool atStart);
    void Complete(TweenRecord& r);
    void Release(TweenRecord& r);
    void RunKillCallback(Function<void()>& callback);
    void Report(const char* what);

    Runtime& runtime_;
    Runtime::HookId hook_ = 0;
    SerialPool<TweenRecord> records_;
    std::vector<Entry> active_;  // in creation order
};

}  // namespace engine
