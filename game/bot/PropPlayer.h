#pragma once

#include <array>

#include "engine/core/MathTypes.h"

class PropUI;
class SphereBase;
class SphereItem;
class NeedlePropItem;

// The built-in player's hand with the props: now and then, as a person would, the bomb when the
// board is crowded with small spheres, and the needle on a sphere that keeps two equal ones
// apart. It taps the prop bar's buttons (a button paid by a video starts the video, which the
// built-in player watches like any other) and steers the needle with the same finger it aims
// with, so a prop reaches the game by the paths a person's touches take.
class PropPlayer {
public:
    // Drops between two uses at the least.
    static constexpr int kDropsApart = 20;

    // Made once the game has started: the bar and the needle live for the whole run.
    explicit PropPlayer(int finger);

    // Instead of aiming the waiting sphere: true when it has tapped a prop button.
    bool Consider(const SphereBase& waiting);
    // Each frame; true while a prop of its own has the finger.
    bool Step();
    // Something else needs the finger (a panel came up): it lets go and picks up again later.
    void LetGo();

    // The sphere the needle would be used on now, if any (exposed for tests).
    static SphereItem* Blocker();
    // Whether the board is crowded enough with small spheres for the bomb.
    static bool Crowded();
    // Whether there is a blocker the needle can reach.
    bool NeedleWorthIt() const;

private:
    enum class Phase { Idle, Tapping, WaitingForNeedle, Steering, Poking };

    void Tap(const engine::Vector2& at);
    bool Steer(NeedlePropItem& needle);
    const SphereBase* ChooseNeedleTarget(const NeedlePropItem& needle) const;

    const int finger_;
    PropUI* bar_ = nullptr;
    NeedlePropItem* needle_ = nullptr;
    Phase phase_ = Phase::Idle;
    const SphereBase* lastWaiting_ = nullptr;
    int dropsSinceUse_ = 0;
    bool needleTapped_ = false;
    bool fingerDown_ = false;
    engine::Vector2 tapAt_{0};
    int frames_ = 0;
    const SphereBase* target_ = nullptr;
    // Spheres given up on during this use, never looked into (they may be gone).
    std::array<const SphereBase*, 16> tried_{};
    int triedCount_ = 0;
};
