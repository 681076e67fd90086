#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::RigidbodyConstraints;

class RestingTest : public PhysicsTest {
protected:
    struct Rest {
        float maxOverlap = 0;  // between two balls or a ball and the tray's inner faces
        float maxSpeed = 0;
    };
    Rest Probe(const std::vector<GameObject*>& balls) const {
        Rest r;
        for (std::size_t i = 0; i < balls.size(); ++i) {
            const Vector3 p = balls[i]->transform()->position();
            const float ri = balls[i]->GetComponent<SphereCollider>()->radius();
            r.maxSpeed =
                std::max(r.maxSpeed, glm::length(balls[i]->GetComponent<Rigidbody>()->velocity()));
            for (float gap : {p.y - ri - kFloorY, kInnerX - p.x - ri, p.x + kInnerX - ri})
                r.maxOverlap = std::max(r.maxOverlap, -gap);
            for (std::size_t j = i + 1; j < balls.size(); ++j) {
                const float rj = balls[j]->GetComponent<SphereCollider>()->radius();
                r.maxOverlap = std::max(
                    r.maxOverlap, ri + rj - glm::distance(p, balls[j]->transform()->position()));
            }
        }
        return r;
    }
};

// The board's sizes, mostly small, with a few big ones high in the pile: heavy spheres on light
// ones, 16:1, kept awake the whole time as the game keeps its board.
TEST_F(RestingTest, ACrowdedPileOfMixedSizesComesToRestWithoutSinkingIn) {
    MakeTray();
    const float art[] = {60, 66, 76, 88, 104, 120, 138, 154, 176, 194, 216, 244};
    const int sizes[] = {0, 1, 0, 2, 11, 3, 0, 4, 2, 10, 1, 6, 0, 3, 7, 1, 2, 9, 0, 4};
    std::vector<GameObject*> balls;
    for (int i = 0; i < 40; ++i) {
        const float d = art[sizes[i % 20]] * 3.2f / 453.0f;
        GameObject* b = Ball("b" + std::to_string(i),
                             {-1.2f + 0.6f * (i % 5), -1.6f + 0.8f * (i / 5), 0}, d / 2);
        b->GetComponent<Rigidbody>()->SetCollisionDetectionMode(
            engine::CollisionDetectionMode::ContinuousDynamic);
        balls.push_back(b);
    }
    const auto awake = [&] {
        for (GameObject* b : balls)
            b->GetComponent<Rigidbody>()->WakeUp();
    };
    for (int s = 0; s < 1000; ++s) {
        awake();
        StepFrames(1);
    }
    Rest worst;
    for (int s = 0; s < 500; ++s) {
        awake();
        StepFrames(1);
        const Rest r = Probe(balls);
        worst.maxOverlap = std::max(worst.maxOverlap, r.maxOverlap);
        worst.maxSpeed = std::max(worst.maxSpeed, r.maxSpeed);
    }
    EXPECT_LE(worst.maxOverlap, 0.01f);
    EXPECT_LE(worst.maxSpeed, 0.02f);
}

// Contacts that are not sphere against sphere or box keep Bullet's own detection, with up to
// four points a pair; the solver holds them as well.
TEST_F(RestingTest, BoxesComeToRestFlatOnTheFloorAndOnEachOther) {
    MakeTray();
    auto crate = [&](const std::string& name, const Vector3& at, float size) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<Rigidbody>()->SetMass(size * size * 4);
        go->AddComponent<BoxCollider>()->SetSize(Vector3(size));
        return go;
    };
    GameObject* low = crate("low", {-0.5f, kFloorY + 0.6f, 0}, 0.8f);
    GameObject* high = crate("high", {-0.45f, kFloorY + 1.6f, 0}, 0.4f);
    StepSeconds(4);
    EXPECT_NEAR(low->transform()->position().y, kFloorY + 0.4f, 0.005f);
    EXPECT_NEAR(high->transform()->position().y, kFloorY + 0.8f + 0.2f, 0.005f);
    for (GameObject* c : {low, high}) {
        EXPECT_LT(glm::length(c->GetComponent<Rigidbody>()->velocity()), 0.01f) << c->name;
        const Vector3 up = c->transform()->rotation() * Vector3(0, 1, 0);
        EXPECT_GT(up.y, 0.999f) << c->name << " stays flat";
    }
}

TEST_F(RestingTest, ABouncyBallBouncesAndASoftOneLandsDead) {
    struct Case {
        float bounciness;
        float minRebound;  // upward speed right after the first impact, at least ...
        float maxRebound;  // ... and at most
    };
    // The floor has no bounciness of its own; the pair takes the average. The impact comes at
    // about 4.4 m/s.
    const Case cases[] = {{0.8f, 1.4f, 2.2f}, {0.0f, -1.0f, 0.05f}};
    for (const Case& c : cases) {
        Restart();
        MakeTray();
        GameObject* ball = Ball("ball", {0, kFloorY + 0.2f + 1.0f, 0}, 0.2f);
        ball->GetComponent<SphereCollider>()->SetMaterial({c.bounciness, 0.5f});
        auto* rb = ball->GetComponent<Rigidbody>();
        float before = 0;
        float rebound = 0;
        for (int f = 0; f < 120; ++f) {
            before = rb->velocity().y;
            StepFrames(1);
            if (before < -3.0f && rb->velocity().y > before + 1.0f) {
                rebound = rb->velocity().y;
                break;
            }
        }
        EXPECT_GE(rebound, c.minRebound) << "bounciness " << c.bounciness;
        EXPECT_LE(rebound, c.maxRebound) << "bounciness " << c.bounciness;
        StepSeconds(4);
        EXPECT_NEAR(ball->transform()->position().y, kFloorY + 0.2f, 0.003f);
    }
}

// Friction turns a ball that slides along the floor into one that rolls: it keeps five sevenths
// of its speed (a solid ball) and turns as fast as it goes, whichever way it slides when it is
// free to leave the play plane.
TEST_F(RestingTest, ASlidingBallStartsToRollAndRollsOn) {
    struct Case {
        Vector3 velocity;
        bool frozenZ;
    };
    const Case cases[] = {
        {{1.4f, 0, 0}, true}, {{1.4f, 0, 0}, false}, {{0, 0, 1.4f}, false}, {{1, 0, -1}, false}};
    for (const Case& c : cases) {
        Restart();
        MakeTray();
        GameObject* ball = Ball("ball", {-1.0f, kFloorY + 0.2f, 0}, 0.2f, c.frozenZ);
        auto* rb = ball->GetComponent<Rigidbody>();
        rb->SetAngularDrag(0);
        rb->SetVelocity(c.velocity);
        StepSeconds(0.8);
        const Vector3 v = rb->velocity();
        const Vector3 rim = glm::cross(rb->angularVelocity(), Vector3(0, -0.2f, 0));
        SCOPED_TRACE(testing::Message() << "sliding at " << c.velocity.x << ", " << c.velocity.z);
        EXPECT_NEAR(glm::length(v), glm::length(c.velocity) * 5 / 7, 0.03f);
        EXPECT_LT(glm::length(v + rim), 0.02f) << "rolls, not slides";
        EXPECT_GT(glm::dot(v, c.velocity), 0.0f) << "and keeps its heading";
        EXPECT_NEAR(ball->transform()->position().y, kFloorY + 0.2f, 0.003f);
    }
}

// A ball whose centre ends up inside a box (a teleport, a spawn) leaves through the nearest
// face; one on a slope rolls down it.
TEST_F(RestingTest, BallsLeaveABoxThroughItsNearestFaceAndRollDownATurnedOne) {
    MakeTray();
    GameObject* block = StaticBox("Block", {0.8f, kFloorY + 0.5f, 0}, {1.0f, 1.0f, 4});
    GameObject* inside = Ball("inside", {0.8f, kFloorY + 0.85f, 0}, 0.15f);
    GameObject* slope = StaticBox("Slope", {-0.8f, kFloorY + 0.5f, 0}, {1.2f, 0.1f, 4});
    slope->transform()->SetRotation(glm::angleAxis(glm::radians(30.0f), Vector3(0, 0, 1)));
    GameObject* roller = Ball("roller", {-0.6f, kFloorY + 0.9f, 0}, 0.1f);
    StepSeconds(0.5);
    EXPECT_NEAR(inside->transform()->position().x, 0.8f, 0.01f);
    EXPECT_NEAR(inside->transform()->position().y, kFloorY + 1.0f + 0.15f, 0.005f)
        << "out through the top, the nearest face, and resting on it";
    StepSeconds(3);
    EXPECT_LT(roller->transform()->position().x, -1.35f) << "rolled down to the low end";
    EXPECT_NEAR(roller->transform()->position().y, kFloorY + 0.1f, 0.005f);
    (void)block;
}

// A contact begins when two balls touch and lasts while they stay within a few millimetres:
// balls resting side by side a hair apart never touch, and once pushed together they touch
// once, however long they then rest against each other.
TEST_F(RestingTest, BallsAHairApartDoNotTouchAndTouchOnceWhenPushedTogether) {
    MakeTray();
    GameObject* left = Ball("left", {-0.2f - 0.0015f, kFloorY + 0.2f, 0}, 0.2f);
    GameObject* right = Ball("right", {0.2f + 0.0015f, kFloorY + 0.2f, 0}, 0.2f);
    for (GameObject* b : {left, right})
        b->GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezePositionZ |
                                                     RigidbodyConstraints::FreezeRotation);
    Listen(left);
    Listen(right);
    StepSeconds(2);
    EXPECT_EQ(CountHeard("left", "right"), 0);
    left->GetComponent<Rigidbody>()->SetVelocity({0.3f, 0, 0});
    StepSeconds(4);
    EXPECT_EQ(CountHeard("left", "right"), 1);
    EXPECT_EQ(CountHeard("right", "left"), 1);
}

// Frozen on every axis, a dynamic body takes no impulse along any direction of its contacts;
// it must neither move nor turn to nonsense, and holds up what lands on it.
TEST_F(RestingTest, ABodyFrozenOnEveryAxisStaysAsItIsAndHoldsUpWhatLandsOnIt) {
    MakeTray();
    GameObject* post = Ball("post", {0, kFloorY + 0.25f, 0}, 0.3f);
    post->GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeAll);
    GameObject* rider = Ball("rider", {0, kFloorY + 1.5f, 0}, 0.2f);
    rider->GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezePositionZ |
                                                     RigidbodyConstraints::FreezeRotation);
    StepSeconds(3);
    const Vector3 p = post->transform()->position();
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.y, kFloorY + 0.25f, 1e-5f) << "held where it was, in the floor or not";
    const engine::Quaternion q = post->transform()->rotation();
    EXPECT_NEAR(q.w, 1.0f, 1e-5f);
    EXPECT_NEAR(rider->transform()->position().y, kFloorY + 0.25f + 0.3f + 0.2f, 0.005f);
    EXPECT_NEAR(rider->transform()->position().x, 0.0f, 0.005f);
}

}  // namespace
}  // namespace physicstest
