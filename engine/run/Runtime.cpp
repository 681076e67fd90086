/*
 * Drives one run of the game: it holds the single system instances, keeps the hooks sorted and
 * advances time through a fixed frame order. RunFrame sets the clocks, then alternates scene
 * callbacks with hook phases, repeating the fixed part as often as the accumulated time asks. The
 * current runtime is a per-thread pointer that the constructor, the destructor and RunFrame
 * switch, together with the scene and log pointers of the core layer.
 */
#include "engine/run/Runtime.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <stdexcept>

#include "engine/core/Scene.h"

namespace engine {

namespace {
thread_local Runtime* gCurrent = nullptr;

// The core layer finds the current scene and log through pointers of its own.
void MakeCurrent(Runtime* runtime) {
    gCurrent = runtime;
    Scene::SetCurrent(runtime ? &runtime->scene() : nullptr);
    Log::SetCurrent(runtime ? &runtime->log() : nullptr);
}

double SteadySeconds() {
    using namespace std::chrono;
    // A steady clock never runs backwards, so changes to the system time do not affect
    // differences.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Runtime::Runtime(const RuntimeOptions& options)
    : previous_(gCurrent), random_(options.seed), scene_(MakeUnique<Scene>()) {
    // Comes after the initialisers, so previous_ has already saved the runtime that was current
    // before.
    MakeCurrent(this);
    log_.SetForced(options.log);
    time_.wallClock = SteadySeconds;
    time_.startWall = SteadySeconds();
}

Runtime::~Runtime() {
    // Scene objects go first: their OnDestroy may still talk to engine systems.
    scene_->DestroyAll();
    for (auto it = creationOrder_.rbegin(); it != creationOrder_.rend(); ++it)
        Release(*it);
    // Runtimes on one thread have to die in reverse order of creation, or this would bring back a
    // pointer to a dead one.
    MakeCurrent(previous_);
}

Runtime& Runtime::Current() {
    if (!gCurrent)
        throw std::logic_error("no engine runtime is alive on this thread");
    return *gCurrent;
}

Runtime* Runtime::CurrentOrNull() {
    return gCurrent;
}

std::size_t Runtime::NextTypeId() {
    // Ids are shared by the whole process and index singles_ in each runtime; atomic because
    // runtimes may live on different threads.
    static std::atomic<std::size_t> next{0};
    return next++;
}

void Runtime::Store(std::size_t id, void* ptr, void (*deleter)(void*)) {
    // Storing id 2 first makes three entries, and the null ones read as not created.
    if (singles_.size() <= id)
        singles_.resize(id + 1);
    singles_[id] = {ptr, deleter};
    creationOrder_.push_back(id);
}

void Runtime::Release(std::size_t id) {
    if (id >= singles_.size() || !singles_[id].ptr)
        return;
    Single s = singles_[id];
    // Cleared before the deleter runs, so Find returns null during the destructor instead of an
    // object half destroyed.
    singles_[id] = {};
    std::erase(creationOrder_, id);
    s.deleter(s.ptr);
}

Runtime::HookId Runtime::AddHook(FramePhase phase, Function<void()> fn, int order) {
    // Ids start at 1, which leaves 0 free to mean no hook.
    auto h = MakeUnique<Hook>(Hook{++lastHook_, phase, order, std::move(fn)});
    if (runningHooks_) {
        addedHooks_.push_back(std::move(h));  // merged once the running phase is done
        return lastHook_;
    }
    InsertHook(std::move(h));
    return lastHook_;
}

void Runtime::InsertHook(Unique<Hook> h) {
    // upper_bound places a hook after its equals: with orders 0, 0, 5 in a phase, a new 0 goes
    // third.
    auto pos = std::upper_bound(hooks_.begin(), hooks_.end(), h,
                                [](const Unique<Hook>& a, const Unique<Hook>& b) {
                                    if (a->phase != b->phase)
                                        return a->phase < b->phase;
                                    return a->order < b->order;
                                });
    hooks_.insert(pos, std::move(h));
}

// Only marks the hook, since it may be the one now running and erasing would shift the walk in
// RunHooks.
void Runtime::RemoveHook(HookId id) {
    for (auto& h : hooks_)
        if (h->id == id)
            h->removed = true;
    for (auto& h : addedHooks_)
        if (h->id == id)
            h->removed = true;
}

void Runtime::RunHooks(FramePhase phase) {
    // A hook may register another system, and so another hook, while it runs: new hooks wait
    // in addedHooks_ so this walk never shifts under itself.
    ++runningHooks_;
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
        Hook* h = hooks_[i].get();
        if (h->phase == phase && !h->removed)
            h->fn();
    }
    --runningHooks_;
    // Phases can nest, so only the outermost walk merges. A hook added to the running phase first
    // runs the next time that phase does.
    if (runningHooks_ == 0 && !addedHooks_.empty()) {
        std::vector<Unique<Hook>> added;
        added.swap(addedHooks_);
        for (auto& h : added)
            InsertHook(std::move(h));
    }
}

void Runtime::RunFrame(double realDelta) {
    Runtime* outer = gCurrent;
    MakeCurrent(this);

    time_.unscaledDeltaTime = static_cast<float>(realDelta);
    time_.unscaledTime += realDelta;
    // With a maximum of 0.1 and a time scale of 0.5, a real delta of 0.5 moves game time by 0.05
    // but unscaled time by 0.5.
    const float scaled =
        std::min(static_cast<float>(realDelta), time_.maximumDeltaTime) * time_.timeScale;
    time_.frameCount += 1;
    // Game time moves at the start of the frame, so input hooks and Start already see this
    // frame's time; fixed steps show fixedDeltaTime while they run.
    time_.deltaTime = scaled;
    time_.time += scaled;

    RunHooks(FramePhase::Input);
    scene_->RunPendingStarts();

    fixedAccumulator_ += scaled;
    fixedStepsLastFrame_ = 0;
    const double step = time_.fixedDeltaTime;
    // With 0.05 accumulated and a step of 0.02, two steps run and 0.01 carries over. The small
    // tolerance keeps rounding from delaying a step that is due.
    while (fixedAccumulator_ + 1e-9 >= step && fixedStepsLastFrame_ < maxFixedStepsPerFrame) {
        fixedAccumulator_ -= step;
        ++fixedStepsLastFrame_;
        time_.inFixedStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        time_.fixedTime += step;
        scene_->FixedUpdate();
        RunHooks(FramePhase::FixedUpdate);
        RunHooks(FramePhase::Physics);
        time_.inFixedStep = false;
    }
    if (fixedStepsLastFrame_ == maxFixedStepsPerFrame)
        fixedAccumulator_ = 0;  // do not spiral

    time_.deltaTime = scaled;
    // Starts left pending by the fixed steps run before Update.
    scene_->RunPendingStarts();
    scene_->Update();
    RunHooks(FramePhase::Update);
    RunHooks(FramePhase::Routines);
    RunHooks(FramePhase::Tweens);
    scene_->LateUpdate();
    RunHooks(FramePhase::LateUpdate);
    RunHooks(FramePhase::Render);
    scene_->FlushDestroys();
    RunHooks(FramePhase::EndOfFrame);

    // The phases of this frame are over, so marked hooks can now be freed.
    std::erase_if(hooks_, [](const Unique<Hook>& h) { return h->removed; });
    MakeCurrent(outer);
}

void Runtime::SetPaused(bool paused) {
    if (paused_ == paused)
        return;
    // Set before the broadcast, so callbacks that ask paused() see the new state. RunFrame does
    // not read it.
    paused_ = paused;
    scene_->BroadcastPause(paused);
    for (std::size_t i = 0; i < onPause.size(); ++i)
        onPause[i](paused);
}

void Runtime::SetFocused(bool focused) {
    scene_->BroadcastFocus(focused);
}

void Runtime::Quit() {
    if (quitDelivered_)
        return;
    // Set first, so a callback that calls Quit again returns at once.
    quitDelivered_ = true;
    scene_->BroadcastQuit();
    for (std::size_t i = 0; i < onQuit.size(); ++i)
        onQuit[i]();
}

}  // namespace engine
