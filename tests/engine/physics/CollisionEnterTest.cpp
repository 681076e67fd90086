#include <gtest/gtest.h>

#include <utility>

#include "engine/core/Function.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

// Run in both creation orders: the normal and the contact point must not depend on which
// object Bullet puts first in the pair.
class CollisionEnterOrder : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CollisionEnterOrder, FiresOncePerContactOnBothObjectsAndAgainAfterSeparating) {
    const bool floorFirst = GetParam();
    GameObject* floor = nullptr;
    GameObject* ball = nullptr;
    if (floorFirst)
        floor = StaticBox("Floor", {0, kFloorY - 0.25f, 0}, {6, 0.5f, 4}, "Ground");
    // The floor box is 0.5 thick and centred 0.25 below kFloorY, so its top lies at kFloorY.
    // Radius 0.3 plus a gap of 0.02 starts the ball clear of it.
    const Vector3 justAbove{0, kFloorY + 0.3f + 0.02f, 0};
    ball = Ball("ball", justAbove, 0.3f);
    if (!floorFirst)
        floor = StaticBox("Floor", {0, kFloorY - 0.25f, 0}, {6, 0.5f, 4}, "Ground");
    Listen(ball);
    Listen(floor);

    StepSeconds(2);
    // Has to stop the test on failure, since heard[0] and heard[1] are read below.
    ASSERT_EQ(heard.size(), 2u) << "one call on each object";
    StepSeconds(3);
    ASSERT_EQ(heard.size(), 2u) << "and no more however long they rest";
    for (const Heard& h : heard) {
        EXPECT_GE(h.contacts, 1);
        EXPECT_NEAR(h.point.y, kFloorY, 0.01f);
        EXPECT_NEAR(h.point.x, 0.0f, 0.01f);
    }
    // Sorted out by name, because either object may be called first.
    const Heard& onBall = heard[0].self == "ball" ? heard[0] : heard[1];
    const Heard& onFloor = heard[0].self == "ball" ? heard[1] : heard[0];
    EXPECT_EQ(onBall.other, "Floor");
    EXPECT_EQ(onFloor.other, "ball");
    EXPECT_NEAR(onBall.normal.y, 1.0f, 1e-3f) << "the normal points from the other towards this";
    EXPECT_NEAR(onFloor.normal.y, -1.0f, 1e-3f);

    // Lifted clear and dropped again: a new contact, a new pair of calls.
    ball->transform()->SetPosition(justAbove + Vector3(0.5f, 0, 0));
    StepSeconds(2);
    // The counts run from the start of the test: one landing before the lift and one after.
    EXPECT_EQ(CountHeard("ball", "Floor"), 2);
    EXPECT_EQ(CountHeard("Floor", "ball"), 2);
}
INSTANTIATE_TEST_SUITE_P(BothOrders, CollisionEnterOrder, ::testing::Bool());

// Resting pairs are heard once however long they rest, also across a step in which one pair ends
// and another begins, so that the world has as many pairs in contact as before.
TEST_F(PhysicsTest, APairThatTakesAnEndedOnesPlaceIsHeardAndTheRestingOnesAreNot) {
    StaticBox("Floor", {0, kFloorY - 0.25f, 0}, {8, 0.5f, 4}, "Ground");
    StaticBox("Shelf", {0, 2.0f, 0}, {8, 0.5f, 4});
    const float xs[] = {2.4f, -2.4f, 0.8f, -0.8f};
    std::vector<GameObject*> balls;
    for (int i = 0; i < 4; ++i) {
        balls.push_back(
            Ball(std::string(1, static_cast<char>('a' + i)), {xs[i], kFloorY + 0.32f, 0}, 0.3f));
        Listen(balls.back());
    }
    StepSeconds(1);
    for (GameObject* ball : balls)
        ASSERT_EQ(CountHeard(ball->name, "Floor"), 1) << ball->name;

    for (GameObject* moved : {balls[0], balls[2], balls[1]}) {
        heard.clear();
        moved->transform()->SetPosition({moved->transform()->position().x, 2.25f + 0.32f, 0});
        StepSeconds(1);
        EXPECT_EQ(CountHeard(moved->name, "Shelf"), 1) << moved->name;
        EXPECT_EQ(heard.size(), 1u) << "only the new pair, after " << moved->name << " moved";
    }
}

TEST_F(PhysicsTest, DisabledCollidersNeitherCollideNorReport) {
    // Spans y from -1.1 to -0.9, between the ball's start and the floor, so the ball has to pass
    // through it.
    GameObject* upper = StaticBox("Upper", {0, -1.0f, 0}, {6, 0.2f, 4});
    GameObject* lower = StaticBox("Lower", {0, kFloorY - 0.25f, 0}, {6, 0.5f, 4}, "Ground");
    upper->GetComponent<BoxCollider>()->SetEnabled(false);
    GameObject* ball = Ball("ball", {0, 0, 0}, 0.3f);
    GameObject* ghost = Ball("ghost", {1.0f, 0, 0}, 0.3f);
    ghost->GetComponent<SphereCollider>()->SetEnabled(false);
    ghost->GetComponent<Rigidbody>()->SetUseGravity(false);
    Listen(ball);
    Listen(upper);
    Listen(ghost);
    Listen(lower);
    StepSeconds(2);
    EXPECT_NEAR(ball->transform()->position().y, kFloorY + 0.3f, 0.003f) << "fell through Upper";
    EXPECT_EQ(CountHeard("ball", "Upper"), 0);
    EXPECT_EQ(CountHeard("Upper", "ball"), 0);
    EXPECT_GE(CountHeard("ball", "Lower"), 1);
    // A body whose only collider is off takes no part at all.
    ghost->GetComponent<Rigidbody>()->SetUseGravity(true);
    // Right above the resting ball, so a working collider would hit it on the way down.
    ghost->transform()->SetPosition({0, 0.5f, 0});
    StepSeconds(1);
    for (const Heard& h : heard)
        EXPECT_TRUE(h.self != "ghost" && h.other != "ghost");
    // Only the ball counts: the static boxes are not bodies here, and neither is the ghost while
    // its collider is off.
    EXPECT_EQ(world().bodyCount(), 1);
}

// Freezes its own sphere and the other one on first touch, as a fusion claim does.
struct Freezer : engine::ComponentOf<Freezer> {
    // Set by the test right after adding the component; the callback uses it without a null check.
    std::vector<Heard>* journal = nullptr;
    // Expects both a SphereCollider and a Rigidbody on the object.
    static void Freeze(GameObject* go) {
        go->GetComponent<SphereCollider>()->SetEnabled(false);
        go->GetComponent<Rigidbody>()->SetKinematic(true);
    }
    void OnCollisionEnter(const Collision& c) override {
        Heard h;
        h.self = gameObject()->name;
        h.other = c.gameObject->name;
        // Recorded before anything is frozen, so the entry shows the state in which the callback
        // found its object.
        h.ownColliderOn = gameObject()->GetComponent<SphereCollider>()->enabled();
        h.ownKinematic = gameObject()->GetComponent<Rigidbody>()->isKinematic();
        journal->push_back(h);
        // The second half of a pair finds its collider off and stops here. A partner without a
        // Freezer, like c in the test below, is not frozen either.
        if (!h.ownColliderOn || !c.gameObject->GetComponent<Freezer>())
            return;
        Freeze(gameObject());
        Freeze(c.gameObject);
    }
};

TEST_F(PhysicsTest, ACallbackThatFreezesBothSpheresEndsThatPairAndTheirOtherPairs) {
    // a and c close in on b from both sides, so a-b and b-c start touching in the same step.
    GameObject* a = Ball("a", {-0.6f, 0, 0}, 0.25f);
    GameObject* b = Ball("b", {0.0f, 0, 0}, 0.25f);
    GameObject* c = Ball("c", {0.6f, 0, 0}, 0.25f);
    for (GameObject* go : {a, b, c})
        go->GetComponent<Rigidbody>()->SetUseGravity(false);
    a->AddComponent<Freezer>()->journal = &heard;
    b->AddComponent<Freezer>()->journal = &heard;
    Listen(c);
    // Both gaps are 0.1, the 0.6 between centres less two radii of 0.25. At equal speeds of 4 they
    // close in the same 0.025 seconds.
    a->GetComponent<Rigidbody>()->SetVelocity({4, 0, 0});
    c->GetComponent<Rigidbody>()->SetVelocity({-4, 0, 0});
    StepSeconds(1);

    ASSERT_GE(heard.size(), 2u);
    // The order matters: a is called first and freezes both, which is why b then finds itself
    // frozen.
    EXPECT_EQ(heard[0].self, "a");
    EXPECT_EQ(heard[0].other, "b");
    EXPECT_TRUE(heard[0].ownColliderOn);
    // The partner still hears of the contact once, and finds itself frozen.
    EXPECT_EQ(heard[1].self, "b");
    EXPECT_EQ(heard[1].other, "a");
    EXPECT_FALSE(heard[1].ownColliderOn);
    EXPECT_TRUE(heard[1].ownKinematic);
    EXPECT_EQ(heard.size(), 2u) << "nothing more for a-b, and b-c went stale with b's collider";
    EXPECT_EQ(CountHeard("c", "b"), 0);
    EXPECT_EQ(CountHeard("a", "b"), 1);
    EXPECT_EQ(CountHeard("b", "a"), 1);
    // The sphere came in at speed 4; turning it kinematic must leave no velocity behind.
    EXPECT_EQ(a->GetComponent<Rigidbody>()->velocity(), Vector3(0));

    // Released while still touching: the pair counts as a new contact.
    heard.clear();
    for (GameObject* go : {a, b}) {
        go->GetComponent<Rigidbody>()->SetKinematic(false);
        go->GetComponent<SphereCollider>()->SetEnabled(true);
    }
    // A slow push towards b, which a still touches, so two frames are enough for the new contact.
    a->GetComponent<Rigidbody>()->SetVelocity({1, 0, 0});
    StepFrames(2);
    EXPECT_EQ(CountHeard("a", "b"), 1);
}

// Does something drastic to another object from inside its callback.
struct Meddler : engine::ComponentOf<Meddler> {
    std::vector<Heard>* journal = nullptr;
    engine::Function<void(const Collision&)> act;
    void OnCollisionEnter(const Collision& c) override {
        journal->push_back({gameObject()->name, c.gameObject->name});
        if (act)
            act(c);
    }
};

TEST_F(PhysicsTest, CallbacksMayDeactivateDestroyReparentAndMoveObjectsDuringTheDispatch) {
    StaticBox("Floor", {0, kFloorY - 0.25f, 0}, {6, 0.5f, 4}, "Ground");
    // Four balls land in the same step; each callback meddles with a later one.
    std::vector<GameObject*> balls;
    for (int i = 0; i < 4; ++i)
        balls.push_back(Ball("b" + std::to_string(i), {-1.2f + 0.8f * i, 0, 0}, 0.3f));
    GameObject* holder = GameObject::Create("holder");
    holder->transform()->SetPosition({0, 5, 0});
    auto meddle = [&](int i, engine::Function<void(const Collision&)> act) {
        auto* m = balls[static_cast<std::size_t>(i)]->AddComponent<Meddler>();
        m->journal = &heard;
        m->act = std::move(act);
    };
    meddle(0, [&](const Collision&) { balls[1]->SetActive(false); });
    meddle(1, nullptr);
    bool moved = false;
    meddle(2, [&](const Collision&) {
        if (std::exchange(moved, true))
            return;
        engine::Destroy(balls[3]);
        balls[2]->transform()->SetParent(holder->transform(), true);
        balls[2]->transform()->SetPosition({0.4f, 1.0f, 0});
    });
    meddle(3, nullptr);
    StepSeconds(2);
    EXPECT_EQ(CountHeard("b0", "Floor"), 1);
    EXPECT_EQ(CountHeard("b1", "Floor"), 0) << "deactivated before its turn";
    EXPECT_EQ(CountHeard("b3", "Floor"), 0) << "destroyed before its turn";
    EXPECT_GE(CountHeard("b2", "Floor"), 2) << "moved up by its own callback, it lands again";
    EXPECT_NEAR(balls[2]->transform()->position().y, kFloorY + 0.3f, 0.003f);
    EXPECT_EQ(balls[2]->transform()->parent(), holder->transform());
    EXPECT_EQ(world().colliderCount(), 3) << "floor, b0 and b2";

    balls[1]->SetActive(true);
    StepSeconds(1);
    EXPECT_EQ(CountHeard("b1", "Floor"), 1) << "back in the world, it touches the floor anew";
}

}  // namespace
}  // namespace physicstest
