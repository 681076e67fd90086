#pragma once

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Function.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Subscription.h"
#include "game/play/TopSphereHolder.h"

class SphereItem;

// The top-sphere holder on the tray's "4096Pos". Two 2048 spheres handed to it come forward
// spinning faster and faster, slide into each other, and a 4096 pops out with a burst, flies to
// the HUD's top-sphere counter and shrinks away. Only then is the top sphere counted, the board
// unfrozen and the hint queue released. The queue runs one sequence at a time.
class MaxFusePos : public engine::ComponentOf<MaxFusePos, TopSphereHolder> {
public:
    bool IsRot = false;
    const float rotSpeedInit = 500;  // degrees per second
    float rotspeed = 0;
    const float rotspeedAdd = 500;  // degrees per second, per second
    const float MaxSpeed = 1500;
    bool isFuse = false;
    SphereItem* sphereMax = nullptr;
    SphereItem* top = nullptr;
    SphereItem* bom = nullptr;
    // Where the HUD's top-sphere counter is in the tray's world at depth z: what the new top
    // sphere flies to. Set by whoever wires the game together, since the HUD lives above play.
    engine::Function<engine::Vector3(float z)> counterAt;

    // Where the holder comes forward to, and the steps' lengths.
    static constexpr engine::Vector3 kShowPos{0, 0, -3};
    static constexpr float kComeSeconds = 1;
    static constexpr float kMergeSeconds = 1;
    static constexpr float kShowSeconds = 1;
    static constexpr float kFlySeconds = 0.7f;
    static constexpr float kFlyScale = 0.25f;
    static constexpr int kTopNumber = 4096;
    static constexpr int kHapticPattern = 8;

    MaxFusePos() = default;
    // A copy takes no part in a sequence and subscribes in its own Init.
    MaxFusePos(const MaxFusePos& o) : ComponentOf(o) {}

    // Joins the driver's per-frame list for the whole run, and ends a sequence with its round.
    void Init() override;
    void StarFuse(SphereItem* top, SphereItem* bom) override;
    void OnUpdate();
    void Fuse();
    void FuseBack();

    // A sequence is under way: from the hand-off until it has reported back to the hint queue.
    bool running() const { return running_; }
    // Counts the top sphere in the making at once (the fusion, its points, the top-sphere count)
    // for a board saved before its flight ends, and takes its pair off the board, so that the
    // save holds the merged sphere rather than two loose 2048 or nothing. The flight goes on
    // and counts nothing more.
    void CountNow() override;
    // Ends a sequence whose round is over: nothing is counted, what it holds goes back to the
    // pools and the hint queue hears back, so that play and the hints after it go on.
    void StopFuse();

private:
    void Counted();
    void Count();

    bool running_ = false;
    bool counted_ = false;
    engine::Subscription update_;
    engine::Subscription restart_;
};
