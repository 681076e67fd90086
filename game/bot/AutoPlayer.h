#pragma once

#include <array>

#include "engine/core/Function.h"
#include "engine/core/Subscription.h"
#include "engine/run/Runtime.h"
#include "game/bot/PropPlayer.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine
class GetPanel;
class LevelUpPanel;
class PingFenPanel;
class RevivePanel;
class ShopPanel;
class UITop;
class SphereBase;

// The built-in player of --bot. It plays through the touch list a person's finger fills: for
// each waiting sphere it picks a column, presses in the middle of the screen, drags until the
// sphere hangs over the column and lifts the finger. It aims for a fusion — the topmost sphere
// of a column carrying the waiting sphere's number — and otherwise for the lowest column. It
// answers the panels with the same finger, once each has come up: it goes on after a level-up,
// takes an award (doubled when a video is ready), revives with a video when one is ready and
// otherwise starts again, closes the rating prompt, and watches a video to its end before closing
// it. Now and then it uses a prop instead of aiming (see PropPlayer). It stops for good when play
// stays stopped for a while with nothing to answer, or when the round is lost with no revive panel
// to answer (play without its interface), and then calls onFinished once.
class AutoPlayer {
public:
    static constexpr int kFinger = 0;
    // How long play may stay stopped (no live flag, or no waiting sphere) with nothing to answer
    // before the bot gives up.
    static constexpr float kGiveUpSeconds = 10;
    // How long the bot looks at a panel before it taps, as a person reads it first.
    static constexpr float kReadSeconds = 0.4f;

    explicit AutoPlayer(engine::Runtime& runtime);
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;
    ~AutoPlayer();

    bool finished() const { return state_ == State::Done; }
    engine::Function<void()> onFinished;
    // Off: it never reaches for a prop.
    bool usesProps = true;
    // While skins are left to buy, it goes to the shop as soon as it has the coins for one or a
    // video is ready, and again kDropsBetweenShopping drops later: it buys while it has the
    // coins, watches the shop's video once for more when it has not, and closes the shop.
    bool usesShop = true;
    static constexpr int kDropsBetweenShopping = 30;
    // How many drops in a hundred it aims; the others it lets go wherever the finger comes down,
    // as a careless player does, so that rounds are lost now and then. A careless player leaves
    // the props alone too: they would clear away what its careless drops pile up.
    int aimPercent = 100;

    // The x the bot would drop a sphere at now (exposed for tests).
    float ChooseTarget(const SphereBase& waiting) const;

private:
    enum class State { Waiting, Settling, Aiming, Released, Tapping, Done };

    void Step();
    void Aim(const SphereBase& waiting);
    void Finish();
    bool Excluded(float x) const;
    // Whether the release test would refuse the waiting sphere let go at x.
    bool Refused(const SphereBase& waiting, float x) const;
    // The column ChooseTarget takes, passing over refused ones or not; false when none fits.
    bool BestColumn(const SphereBase& waiting, bool skipRefused, float& chosen) const;
    bool Careless() const;
    float RandomColumn(const SphereBase& waiting) const;
    // Taps the shop button when it is time to shop and the visit can buy a skin.
    bool GoShopping();
    // A panel or a video is up: true while it has the bot's attention.
    bool Answer(float dt);
    // Where the bot would tap now, if anywhere; false when nothing is up.
    bool Choose(bool& tap, engine::Vector2& at, const engine::Button*& button) const;

    engine::Runtime& runtime_;
    engine::Runtime::HookId hook_ = 0;
    State state_ = State::Waiting;
    const SphereBase* aimed_ = nullptr;
    float target_ = 0;
    bool careless_ = false;  // the drop being aimed is a careless one
    float stateSeconds_ = 0;
    float stoppedSeconds_ = 0;
    int aimFrames_ = 0;
    // Columns where the release test refused this waiting sphere.
    std::array<float, 8> refused_{};
    int refusedCount_ = 0;
    // The panels it answers; they live for the whole run.
    LevelUpPanel* levelUp_ = nullptr;
    GetPanel* award_ = nullptr;
    RevivePanel* revive_ = nullptr;
    PingFenPanel* rating_ = nullptr;
    ShopPanel* shop_ = nullptr;
    UITop* hud_ = nullptr;
    int dropsSinceShopping_ = kDropsBetweenShopping;
    bool shopVideoTapped_ = false;  // this visit to the shop
    engine::Subscription lost_;
    engine::Vector2 tapAt_{0};
    float lookSeconds_ = 0;
    PropPlayer props_;
};
