#pragma once

#include "engine/core/Event.h"
#include "engine/core/Function.h"
#include "engine/run/Routine.h"
#include "game/play/BombClearing.h"

// Runs the two props: the bomb clears every sphere of 64 or less, newest first, while the rest
// of the board is frozen (a revive runs the same sequence); the needle pops one chosen sphere.
// Play stops around both and starts again when they end.
class PropManager final : public BombClearing {
public:
    enum class PropType { Bomb = 0, Needle = 1 };

    static PropManager& Instance();

    const engine::WaitSeconds ForSeconds005f{0.05f};
    const engine::WaitSeconds ForSeconds05f{0.5f};
    engine::Event<PropType> OnClickPropEvent;
    engine::Event<PropType> OnUsePropEvent;
    engine::Event<PropType> OnUsePropEndEvent;

    void ClickPropBtn(PropType name);
    void UseBombProp(engine::Function<void()> Back) override;
    void UseNeedleProp(engine::Function<void()> Back);
    void UseNeedlePropEnd();
    void StopBomb() override;

private:
    // The board a prop left reaches the file with the stock that paid for it.
    static void SaveBoardAfterUse();
    engine::Routine BombSequence(engine::Function<void()> back);

    engine::RoutineHandle bomb_;
};
