#include "game/play/PropManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/run/Driver.h"
#include "engine/run/Runtime.h"
#include "engine/run/Single.h"
#include "game/play/Board.h"
#include "game/play/EventManager.h"
#include "game/play/MBVibrations.h"
#include "game/play/ObjectPool.h"
#include "game/play/PlayManager.h"
#include "game/play/SphereBase.h"
#include "game/player/PlayerManager.h"

PropManager& PropManager::Instance() {
    return engine::Single<PropManager>::Get();
}

BombClearing& BombClearing::Current() {
    return PropManager::Instance();
}

void PropManager::ClickPropBtn(PropType name) {
    OnClickPropEvent.Raise(name);
}

void PropManager::UseBombProp(engine::Function<void()> Back) {
    PlayManager::Instance().isGame = false;
    ObjectPool::Instance().GetPropBromEffect({0, 0, 0});
    engine::StopRoutine(bomb_);
    bomb_ = engine::StartRoutine(&engine::Driver::Current().RoutineHost(),
                                 BombSequence(std::move(Back)));
    OnUsePropEvent.Raise(PropType::Bomb);
}

engine::Routine PropManager::BombSequence(engine::Function<void()> back) {
    PlayManager& play = PlayManager::Instance();
    Board& board = Board::Instance();
    co_await ForSeconds05f;
    // Walked from the newest down: a sphere put away leaves every lower index as it was.
    const std::vector<SphereBase*>& list = board.spheres();
    for (SphereBase* s : list)
        s->ClosePhysics();
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        // A fusion claimed before the freeze may complete during a wait and shorten the list.
        i = std::min(i, static_cast<int>(list.size()) - 1);
        if (i < 0)
            break;
        SphereBase* s = list[static_cast<std::size_t>(i)];
        if (s->sphereName < 1 || s->sphereName > 64)
            continue;
        ObjectPool::Instance().GetBromEffect(s->transform()->position());
        s->SphereDestroy();
        MBVibrations::Instance().Vibrations();
        co_await ForSeconds005f;
    }
    // A top sphere in the making keeps the board still until its end, revive or not.
    if (!board.held()) {
        for (SphereBase* s : list)
            s->OpenPhysics();
    }
    co_await engine::NextFrame();
    // Hints still queued keep play paused; the queue resumes it when it runs dry.
    play.isGame = !EventManager::Instance().isHintQueueing;
    // The round may have been lost with a prop out; spawning resumes with the round.
    play.isBronSphere = true;
    if (back)
        back();
    OnUsePropEndEvent.Raise(PropType::Bomb);
    SaveBoardAfterUse();
    play.SphereBron();
}

void PropManager::StopBomb() {
    engine::StopRoutine(bomb_);
    bomb_ = {};
}

void PropManager::UseNeedleProp(engine::Function<void()> /*Back*/) {
    PlayManager& play = PlayManager::Instance();
    play.isGame = false;
    play.isBronSphere = false;
    play.DestroyCurrentSphere();
    const PooledProp* needle = ObjectPool::Instance().GetNeedleProp();
    OnUsePropEvent.Raise(PropType::Needle);
    // Without its resource no needle can end the use: play resumes at once.
    if (!needle) {
        engine::Log::Error("没有针道具资源 PropGo/NeedlePropItem");
        UseNeedlePropEnd();
    }
}

void PropManager::UseNeedlePropEnd() {
    PlayManager& play = PlayManager::Instance();
    play.isGame = true;
    play.isBronSphere = true;
    play.SphereBron();
    OnUsePropEndEvent.Raise(PropType::Needle);
    SaveBoardAfterUse();
}

void PropManager::SaveBoardAfterUse() {
    if (PlayManager::Instance().restored())
        PlayerManager::Instance().EndPropUse(Board::Instance().spheres());
}
