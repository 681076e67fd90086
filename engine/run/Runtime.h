#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Function.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Unique.h"

namespace engine {

class Scene;

// Points in the frame where engine systems plug in, in the order they run.
enum class FramePhase {
    Input,        // pump input
    FixedUpdate,  // inside each fixed step, after the components' FixedUpdate
    Physics,      // inside each fixed step: the physics step and its collision callbacks
    Update,       // after the components' Update
    Routines,     // routines and delayed calls whose waits have elapsed
    Tweens,
    LateUpdate,  // after the components' LateUpdate
    Render,
    EndOfFrame,  // after deferred destroys
};

struct RuntimeOptions {
    std::uint64_t seed = 0x5eed;
    bool log = false;
};

// Owns every piece of engine state for one run of the game. Tests make a fresh runtime per test,
// so nothing is a true global: engine systems and game managers are single instances inside it.
class Runtime {
public:
    explicit Runtime(const RuntimeOptions& options = {});
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    // The runtime made most recently and still alive.
    static Runtime& Current();
    static Runtime* CurrentOrNull();

    Scene& scene() { return *scene_; }
    Time& time() { return time_; }
    Log& log() { return log_; }
    Random& random() { return random_; }

    // Finds or creates the single instance of T in this runtime. T is constructed from Runtime&
    // when it has such a constructor, else default-constructed. Instances are destroyed in reverse
    // order of creation, after the scene.
    template <class T>
    T& Get() {
        const std::size_t id = TypeId<T>();
        if (id < singles_.size() && singles_[id].ptr)
            return *static_cast<T*>(singles_[id].ptr);
        T* created;
        if constexpr (std::is_constructible_v<T, Runtime&>) {
            created = new T(*this);
        } else {
            created = new T();
        }
        Store(id, created, [](void* p) { delete static_cast<T*>(p); });
        return *created;
    }
    template <class T>
    T* Find() const {
        const std::size_t id = TypeId<T>();
        return id < singles_.size() ? static_cast<T*>(singles_[id].ptr) : nullptr;
    }
    // Replaces (or installs) the instance of T, e.g. a backend chosen by the platform.
    template <class T>
    void Set(Unique<T> instance) {
        const std::size_t id = TypeId<T>();
        Release(id);
        Store(id, instance.release(), [](void* p) { delete static_cast<T*>(p); });
    }

    // Registers a system hook; hooks of one phase run in ascending order, then registration order.
    using HookId = std::uint64_t;
    HookId AddHook(FramePhase phase, Function<void()> fn, int order = 0);
    void RemoveHook(HookId id);

    // Runs one frame of realDelta seconds through the fixed frame order.
    void RunFrame(double realDelta);
    int fixedStepsLastFrame() const { return fixedStepsLastFrame_; }
    int maxFixedStepsPerFrame = 8;

    // Application notifications, delivered to every component and to the subscribers here.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    void SetFocused(bool focused);
    // Asks the platform loop to end; the loop then calls Quit().
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Delivers the quit notification once.
    void Quit();

    std::vector<Function<void(bool)>> onPause;
    std::vector<Function<void()>> onQuit;

private:
    template <class T>
    static std::size_t TypeId() {
        static const std::size_t id = NextTypeId();
        return id;
    }
    static std::size_t NextTypeId();
    void Store(std::size_t id, void* ptr, void (*deleter)(void*));
    void Release(std::size_t id);
    void RunHooks(FramePhase phase);

    struct Single {
        void* ptr = nullptr;
        void (*deleter)(void*) = nullptr;
    };
    struct Hook {
        HookId id;
        FramePhase phase;
        int order;
        Function<void()> fn;
        bool removed = false;
    };

    Runtime* previous_ = nullptr;
    Log log_;
    Time time_;
    Random random_;
    // Held by pointer so that the runtime's includers do not read the whole object model.
    Unique<Scene> scene_;
    std::vector<Single> singles_;
    std::vector<std::size_t> creationOrder_;
    void InsertHook(Unique<Hook> h);
    std::vector<Unique<Hook>> hooks_;
    std::vector<Unique<Hook>> addedHooks_;
    int runningHooks_ = 0;
    HookId lastHook_ = 0;
    double fixedAccumulator_ = 0;
    int fixedStepsLastFrame_ = 0;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool quitDelivered_ = false;
};

}  // namespace engine
