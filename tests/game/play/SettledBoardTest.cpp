#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/core/Unique.h"
#include "engine/physics/SphereCollider.h"
#include "game/bot/AutoPlayer.h"
#include "game/bot/RunStats.h"
#include "game/play/EventManager.h"
#include "game/player/PlayerManager.h"
#include "tests/game/play/PlayTest.h"

namespace playtest {
namespace {

using engine::Vector3;

class SettledBoardTest : public PlayTest {};

// The pile the built-in player builds comes to rest once no more spheres drop. Board spheres
// are kept awake all the time, so nothing but the contact solver can calm them: a pile that
// keeps buzzing would sink into itself, shake and fuse by chance.
TEST_F(SettledBoardTest, TheBotsBoardComesToRestOnceItStopsDropping) {
    RunStats stats(runtime());
    auto bot = engine::MakeUnique<AutoPlayer>(runtime());  // it answers the panels too
    bot->usesProps = false;  // a bomb or a needle would thin the pile out
    const auto playOn = [&] {
        return play().gameSphereList.size() >= 20 || stats.drops() >= 300 || bot->finished();
    };
    ASSERT_TRUE(RunUntil(playOn, 60 * 60 * 10));
    bot.reset();
    engine::Input::Instance().ReleaseFinger(AutoPlayer::kFinger);
    StepSeconds(10);

    const auto& board = play().gameSphereList;
    ASSERT_GE(board.size(), 8u) << "a pile to look at, after " << stats.drops() << " drops and "
                                << stats.fusions() << " fusions";
    for (SphereBase* s : board) {
        const Vector3 v = s->_rigidbody->velocity();
        EXPECT_LE(glm::length(v), 0.02f)
            << "sphere " << s->sphereName << " at " << s->transform()->position().x << ", "
            << s->transform()->position().y;
    }
    // Resting spheres touch without sinking into each other.
    for (std::size_t i = 0; i < board.size(); ++i) {
        const Vector3 pi = board[i]->transform()->position();
        const float ri = board[i]->_collider->transform()->lossyScale().x *
                         static_cast<engine::SphereCollider*>(board[i]->_collider)->radius();
        for (std::size_t j = i + 1; j < board.size(); ++j) {
            const float rj = board[j]->_collider->transform()->lossyScale().x *
                             static_cast<engine::SphereCollider*>(board[j]->_collider)->radius();
            EXPECT_GE(glm::distance(pi, board[j]->transform()->position()), ri + rj - 0.01f)
                << "spheres " << board[i]->sphereName << " and " << board[j]->sphereName;
        }
    }
}

}  // namespace
}  // namespace playtest
