#pragma once

#include "engine/core/MathTypes.h"
#include "engine/core/Subscription.h"
#include "game/controls/ControlMap.h"
#include "game/controls/KeyHand.h"
#include "game/controls/PanelKeys.h"

namespace engine {
class Driver;
class GameObject;
class Keys;
}  // namespace engine
class NeedlePropItem;

// Plays the game with the keyboard or a controller through the one finger of KeyHand and the
// interface's own buttons, never around them: held keys put the finger on the tray and drag the
// waiting sphere (or the needle) by time held, at the same speed at every frame rate, and take it
// off again without a release when let go; a drop key lifts it (or taps the tray); the prop keys,
// the settings key and the panels' keys tap the buttons where they are drawn. On a panel the
// focus frame shows which button Enter presses, once the player has used a key. While a
// person's finger (the mouse) is on the screen, the keys wait.
class GameControls {
public:
    // How fast a held key (or a stick pushed all the way) moves the waiting sphere and the
    // needle, in world units a second.
    static constexpr float kAimSpeed = 2.4f;
    static constexpr float kNeedleSpeed = 2.0f;
    // A prop key pressed while the prop bar is hidden touches the tray, which brings the bar up,
    // and presses the button when it is there; it gives up after this many frames.
    static constexpr int kPropWaitFrames = 30;
    // A slider that takes any value moves by this share of its range for a key.
    static constexpr float kSliderSteps = 10;

    static GameControls& Instance();

    // Once, by the driver, after the interface and play are set up.
    void Init(engine::Driver& gameMgr);

    const KeyHand& hand() const { return hand_; }

private:
    void Step();
    bool AnswerVideo(const engine::Keys& keys);
    void AnswerPanel(const engine::Keys& keys, const PanelKeys::Open& open);
    void Play(const engine::Keys& keys);
    bool PressProp();
    void Drag(engine::Vector2 steer, float speed);
    // The middle of the tray, where the finger goes down to aim or steer.
    engine::Vector2 TrayMiddle() const;
    bool TapAt(const engine::GameObject* go);

    KeyHand hand_;
    PanelKeys panels_;
    NeedlePropItem* needle_ = nullptr;
    const engine::Component* focusPanel_ = nullptr;
    bool keysUsed_ = false;
    GameAction pendingProp_ = GameAction::Count;
    int pendingFrames_ = 0;
    engine::Subscription update_;
};
