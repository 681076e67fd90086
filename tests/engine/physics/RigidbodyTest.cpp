/*
 * Drives rigid bodies and colliders through whole simulated seconds and then checks where they end
 * up, how fast they move and whether they sleep. The tests share one pattern: build a scene from
 * the fixture's tray, boxes and balls, set the bodies up, step frames or seconds, then read the
 * transform and the body back. Nothing moves between steps, so checks placed right after a setter
 * test its immediate effect, and checks after a step test what the simulation made of it. Resting
 * heights follow from the geometry, floor surface plus world radius, with small tolerances for
 * contact. Positions that must not change at all are compared exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::CollisionDetectionMode;
using engine::RigidbodyConstraints;

// Nine seconds leave time for the throw, the bounces and the settling before the body is expected
// to sleep. The bounds are for the centre, so each wall and the floor is moved inwards by the
// radius of 0.3, with 0.003 of slack for the contact.
TEST_F(PhysicsTest, SphereDroppedFromTheTopComesToRestOnTheFloorInsideTheTray) {
    MakeTray();
    GameObject* ball = Ball("ball", {0.9f, 1.7f, 0}, 0.3f);
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetVelocity({2.0f, 0, 0});  // heads for the right wall first
    StepSeconds(9);
    const Vector3 p = ball->transform()->position();
    EXPECT_NEAR(p.y, kFloorY + 0.3f, 0.003f) << "rests on the floor surface, not in it";
    EXPECT_GE(p.x, -kInnerX + 0.3f - 0.003f);
    EXPECT_LE(p.x, kInnerX - 0.3f + 0.003f);
    // Compared exactly: the ball starts at z = 0 and is thrown along x alone, so any other value
    // would mean that contacts leak motion into depth.
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_LT(glm::length(rb->velocity()), 0.01f);
    EXPECT_TRUE(rb->IsSleeping()) << "a body left alone at rest goes to sleep";
    // No step runs between these calls and their checks, so WakeUp and Sleep must change the
    // reported state at once and not at the next step.
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
}

// A pile asleep is woken by what lands on it, and a body that is held awake keeps the others
// it rests on from sleeping under it, as a board's spheres are held awake in play.
TEST_F(PhysicsTest, ASleepingSphereWakesWhenAnotherLandsOnItAndStaysAwakeUnderAnAwakeOne) {
    MakeTray();
    GameObject* lower = Ball("lower", {0, kFloorY + 0.3f, 0}, 0.3f);
    auto* lowerBody = lower->GetComponent<Rigidbody>();
    StepSeconds(4);
    // An assertion and not an expectation, because the waking tested below means nothing unless
    // the lower sphere really is asleep first.
    ASSERT_TRUE(lowerBody->IsSleeping());

    GameObject* upper = Ball("upper", {0.05f, 0.5f, 0}, 0.3f);
    auto* upperBody = upper->GetComponent<Rigidbody>();
    // The state is sampled after each frame and latched with |=. The lower sphere may doze off
    // again before the 120 frames are over, so one check after the loop could miss the waking.
    bool woke = false;
    for (int frame = 0; frame < 120; ++frame) {
        StepFrames(1);
        woke |= !lowerBody->IsSleeping();
    }
    EXPECT_TRUE(woke) << "the landing woke the sphere below";

    // Held awake, the upper sphere keeps the lower one awake too: they share a pile.
    for (int frame = 0; frame < 300; ++frame) {
        // WakeUp is repeated before each step, since a single call would let the pile settle and
        // sleep again. The check already holds at frame 0, so even if both spheres fell asleep
        // during the loop above, one step must be enough for the upper one to wake the lower.
        upperBody->WakeUp();
        StepFrames(1);
        ASSERT_FALSE(lowerBody->IsSleeping()) << "frame " << frame;
    }
    // With no more WakeUp calls, the same two spheres must come to rest by themselves, which shows
    // that being held awake leaves no lasting mark.
    StepSeconds(5);
    EXPECT_TRUE(lowerBody->IsSleeping()) << "let go, the pile sleeps again";
    EXPECT_TRUE(upperBody->IsSleeping());
}

// A small sphere thrown hard must be stopped by a wall or the floor, never pass through.
TEST_F(PhysicsTest, SmallFastSphereDoesNotTunnelWithContinuousDetection) {
    // One throw: tunnels is the outcome expected of it, true for a sphere that should end up
    // outside the tray.
    struct Case {
        CollisionDetectionMode mode;
        Vector3 start;
        Vector3 velocity;
        bool tunnels;
    };
    const Case cases[] = {
        {CollisionDetectionMode::Continuous, {0, 0, 0}, {150, 0, 0}, false},
        {CollisionDetectionMode::ContinuousDynamic, {0, 0, 0}, {-150, 0, 0}, false},
        {CollisionDetectionMode::ContinuousSpeculative, {0, 0, 0}, {0, -200, 0}, false},
        {CollisionDetectionMode::ContinuousDynamic, {0.3f, 1.5f, 0}, {90, -120, 0}, false},
        // Without the sweep the same throw goes straight through: the scenario needs it.
        {CollisionDetectionMode::Discrete, {0, 0, 0}, {150, 0, 0}, true},
    };
    for (const Case& c : cases) {
        // Each case builds a floor, walls and a ball with the same names in the same places, so
        // the scene starts again first and what was heard in the previous case is dropped.
        Restart();
        heard.clear();
        // Thin walls and floor, so a discrete step can jump over them.
        StaticBox("Floor", {0, kFloorY - 0.05f, 0}, {6, 0.1f, 4}, "Ground");
        // The centre lies half the thickness outside the tray, so the inner face falls exactly on
        // -kInnerX; the right wall and the floor are placed the same way. At 150 units per second
        // a sphere covers 3 units in 0.02 s, against a wall 0.1 thick and a ball 0.2 across.
        StaticBox("Left", {-kInnerX - 0.05f, 0, 0}, {0.1f, 12, 4}, "Wall");
        StaticBox("Right", {kInnerX + 0.05f, 0, 0}, {0.1f, 12, 4}, "Wall");
        GameObject* ball = Ball("ball", c.start, 0.1f);
        auto* rb = ball->GetComponent<Rigidbody>();
        rb->SetCollisionDetectionMode(c.mode);
        rb->SetVelocity(c.velocity);
        StepFrames(30);
        const Vector3 p = ball->transform()->position();
        // Tests the centre of the sphere against the inner faces. There is no upper limit for y
        // because the scene has no lid, and a sphere that bounces upwards has not tunnelled.
        const bool inside = p.x > -kInnerX && p.x < kInnerX && p.y > kFloorY;
        // Works in both directions: the continuous modes must keep the sphere in, and the discrete
        // throw must end outside. If that last case stopped tunnelling, the others would no longer
        // prove anything.
        EXPECT_EQ(!inside, c.tunnels)
            << "mode " << static_cast<int>(c.mode) << " velocity (" << c.velocity.x << ", "
            << c.velocity.y << ") ended at (" << p.x << ", " << p.y << ")";
    }
}

TEST_F(PhysicsTest, KinematicOnAndOffInMidFlight) {
    MakeTray();
    GameObject* ball = Ball("ball", {0, 1.5f, 0}, 0.25f);
    auto* rb = ball->GetComponent<Rigidbody>();
    StepSeconds(0.3);
    // The ball has to be falling at a clear speed here, or the zero velocity checked after the
    // freeze would show nothing.
    ASSERT_LT(rb->velocity().y, -1.0f);
    rb->SetKinematic(true);
    // Read after the switch and compared exactly below, so half a second of stepping may not write
    // even a rounding error into the transform.
    const Vector3 held = ball->transform()->position();
    StepSeconds(0.5);
    EXPECT_EQ(ball->transform()->position(), held) << "a kinematic body ignores gravity";
    EXPECT_EQ(rb->velocity(), Vector3(0));

    // A kinematic body follows its transform, and dynamic bodies meet it there.
    ball->transform()->SetPosition({-1.0f, 0.0f, 0});
    // Dropped from straight above, with the same x, so that it balances on the sphere and does not
    // roll off. The centres then rest the sum of the radii apart: 0.25 + 0.2 = 0.45 above y = 0.
    GameObject* rider = Ball("rider", {-1.0f, 1.0f, 0}, 0.2f);
    StepSeconds(1.5);
    EXPECT_NEAR(rider->transform()->position().y, 0.25f + 0.2f, 0.01f)
        << "the rider rests on the moved kinematic sphere";
    // The rider goes, and a frame runs, before the ball is released, so that it takes no part in
    // the fall measured next.
    Destroy(rider);
    StepFrames(1);

    rb->SetKinematic(false);
    // Checked before any step: neither the falling speed from before the freeze nor the jump made
    // by SetPosition may come back as velocity.
    EXPECT_EQ(rb->velocity(), Vector3(0)) << "starts again from rest";
    StepSeconds(0.2);
    EXPECT_LT(ball->transform()->position().y, 0.0f);
    EXPECT_LT(rb->velocity().y, -1.0f);
    StepSeconds(3);
    EXPECT_NEAR(ball->transform()->position().y, kFloorY + 0.25f, 0.003f);
}

TEST_F(PhysicsTest, SettingTheTransformOfADynamicBodyTeleportsItAndKeepsItsVelocity) {
    MakeTray();
    GameObject* ball = Ball("ball", {0, 1.5f, 0}, 0.25f);
    auto* rb = ball->GetComponent<Rigidbody>();
    StepSeconds(0.25);
    // Signed and negative, since the ball is falling. The checks below depend on that sign.
    const float speed = rb->velocity().y;
    ball->transform()->SetPosition({1.0f, 1.8f, 0});
    StepFrames(1);
    const Vector3 p = ball->transform()->position();
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    // The speed is negative, so the expected height is a little under 1.8, by the distance covered
    // in 0.02 s. The tolerance leaves room for the speed gained in the frame.
    EXPECT_NEAR(p.y, 1.8f + speed * 0.02f, 0.02f) << "moves on from where it was put";
    // Gravity makes the velocity more negative, so a teleport that reset it to zero would leave a
    // value above speed and fail here.
    EXPECT_LT(rb->velocity().y, speed) << "and keeps falling as fast as before";

    // Re-parenting with the world pose kept leaves the body where it is.
    GameObject* group = GameObject::Create("group");
    group->transform()->SetPosition({0.5f, -3, 0});
    // The flag true keeps the world pose, so the local position is recomputed against the group at
    // y = -3. To the body this must not look like a teleport.
    ball->transform()->SetParent(group->transform(), true);
    const Vector3 before = ball->transform()->position();
    StepFrames(1);
    EXPECT_NEAR(ball->transform()->position().x, before.x, 1e-4f);
    // Looser than the check on x because the ball goes on falling during the frame.
    EXPECT_NEAR(ball->transform()->position().y, before.y, 0.1f);
    StepSeconds(3);
    EXPECT_NEAR(ball->transform()->position().y, kFloorY + 0.25f, 0.003f);
    // The simulation settles the ball in world space and the result has to be converted back for
    // the parent: the local height is the world height minus -3, hence the + 3.
    EXPECT_NEAR(ball->transform()->localPosition().y, kFloorY + 0.25f + 3, 0.003f);
}

// What the pools do with a sphere: parked inactive, then shown, placed and released at once.
TEST_F(PhysicsTest, ASpherePlacedAndReleasedInOneFrameStartsWhereItWasPlaced) {
    MakeTray();
    GameObject* ball = Ball("ball", {9999, 9999, 9999}, 0.25f);
    auto* rb = ball->GetComponent<Rigidbody>();
    auto* sc = ball->GetComponent<SphereCollider>();
    rb->SetKinematic(true);
    sc->SetEnabled(false);
    ball->SetActive(false);
    StepFrames(3);

    // No step may run between these four calls. The body has to take up the new position on
    // release, and must not start from the parking place at 9999 or be swept from there to here.
    ball->SetActive(true);
    ball->transform()->SetPosition({0.5f, 1.0f, 0});
    sc->SetEnabled(true);
    rb->SetKinematic(false);
    StepFrames(1);
    EXPECT_NEAR(ball->transform()->position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(ball->transform()->position().y, 1.0f, 0.01f);
    StepSeconds(3);
    EXPECT_NEAR(ball->transform()->position().y, kFloorY + 0.25f, 0.003f);

    // Frozen again, moved while frozen, released: the same.
    sc->SetEnabled(false);
    rb->SetKinematic(true);
    ball->transform()->SetPosition({-0.7f, 1.2f, 0});
    rb->SetKinematic(false);
    sc->SetEnabled(true);
    StepFrames(1);
    EXPECT_NEAR(ball->transform()->position().x, -0.7f, 1e-4f);
    EXPECT_NEAR(ball->transform()->position().y, 1.2f, 0.01f);
}

TEST_F(PhysicsTest, FrozenZStaysExactlyZeroInACrowdedPile) {
    MakeTray();
    std::vector<GameObject*> balls;
    const float diameters[] = {0.42f, 0.47f, 0.54f, 0.62f, 0.73f, 0.85f, 0.98f, 1.09f};
    // Integer division puts four balls in a row, with rows 0.9 apart, and i % 9 shifts x from -1.2
    // to 1.2. Many neighbours overlap at the start: balls 0 and 1 are 0.3 apart but their radii
    // add up to 0.21 + 0.235 = 0.445, so the contacts must push them apart, which is what could
    // squeeze a ball out along z.
    for (int i = 0; i < 32; ++i) {
        const float r = diameters[i % 8] / 2;
        GameObject* b =
            Ball("b" + std::to_string(i), {-1.2f + 0.3f * (i % 9), -1.5f + 0.9f * (i / 4), 0}, r);
        // Pushes with depth in them: frozen z must ignore them.
        b->GetComponent<Rigidbody>()->SetVelocity({(i % 3) - 1.0f, 0, 3.0f});
        b->GetComponent<Rigidbody>()->AddForce({0, 0, 50}, engine::ForceMode::Impulse);
        balls.push_back(b);
    }
    // Looks once a second and not just at the end, so that a drift is caught even if it would
    // later be undone. The comparison is exact because a small error in z would add up over a long
    // game.
    for (int s = 0; s < 8; ++s) {
        StepSeconds(1);
        for (GameObject* b : balls)
            ASSERT_EQ(b->transform()->position().z, 0.0f) << b->name;
    }
    // Resting spheres touch without sinking into each other or the walls.
    for (std::size_t i = 0; i < balls.size(); ++i) {
        const Vector3 pi = balls[i]->transform()->position();
        const float ri = balls[i]->GetComponent<SphereCollider>()->radius();
        EXPECT_GE(pi.y, kFloorY + ri - 0.03f);
        EXPECT_GE(pi.x, -kInnerX + ri - 0.03f);
        EXPECT_LE(pi.x, kInnerX - ri + 0.03f);
        // Starting at i + 1 visits each pair once, 32 * 31 / 2 = 496 in all. Two centres may be
        // closer than the sum of the radii by at most 0.03.
        for (std::size_t j = i + 1; j < balls.size(); ++j) {
            const float rj = balls[j]->GetComponent<SphereCollider>()->radius();
            EXPECT_GE(glm::distance(pi, balls[j]->transform()->position()), ri + rj - 0.03f)
                << balls[i]->name << " and " << balls[j]->name;
        }
    }
}

TEST_F(PhysicsTest, ColliderSizeFollowsTheTransformScale) {
    MakeTray();
    GameObject* ball = Ball("ball", {0, 0, 0}, 0.25f);
    // The three factors differ on purpose for a sphere, which can follow just one of them: 0.25 *
    // 2 = 0.5 is the radius expected in the world.
    ball->transform()->SetLocalScale({2, 0.5f, 1});
    StepSeconds(3);
    EXPECT_NEAR(ball->transform()->position().y, kFloorY + 0.5f, 0.003f)
        << "radius x largest scale";
    // The sphere shrinks about its centre, which leaves a gap of 0.25 below it. It has to fall
    // again, so a body that went to sleep at rest must be woken by the change of scale.
    ball->transform()->SetLocalScale({1, 1, 1});
    StepSeconds(2);
    EXPECT_NEAR(ball->transform()->position().y, kFloorY + 0.25f, 0.003f);
}

TEST_F(PhysicsTest, ColliderOnAChildMovesWithTheBodyAndBothObjectsHearTheCollision) {
    MakeTray();
    GameObject* body = GameObject::Create("body");
    body->transform()->SetPosition({0, 0, 0});
    // Frozen rotation keeps the foot straight below the body. If it could swing, the resting
    // height would no longer be the offset plus the radius, 0.5 + 0.2 = 0.7.
    body->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezePositionZ |
                                                    RigidbodyConstraints::FreezeRotation);
    GameObject* foot = GameObject::Create("foot");
    foot->transform()->SetParent(body->transform(), false);
    foot->transform()->SetLocalPosition({0, -0.5f, 0});
    foot->AddComponent<SphereCollider>()->SetRadius(0.2f);
    // Both listen before the first step, so the landing cannot be missed.
    Listen(body);
    Listen(foot);
    // Holds without a step having run: the collider finds the body on its parent as soon as it is
    // added.
    EXPECT_EQ(foot->GetComponent<SphereCollider>()->attachedRigidbody(),
              body->GetComponent<Rigidbody>());
    StepSeconds(2);
    EXPECT_NEAR(body->transform()->position().y, kFloorY + 0.7f, 0.005f);
    // Exactly one each after two seconds: the landing is reported to the object with the collider
    // and to the one with the body, and lying on the floor afterwards adds no more.
    EXPECT_EQ(CountHeard("foot", "Floor"), 1);
    EXPECT_EQ(CountHeard("body", "Floor"), 1);

    // Without the body the collider is static and stays put.
    Destroy(body->GetComponent<Rigidbody>());
    // The removal is given a frame to take effect before the collider is asked for its body.
    StepFrames(1);
    EXPECT_EQ(foot->GetComponent<SphereCollider>()->attachedRigidbody(), nullptr);
    const Vector3 p = foot->transform()->position();
    StepSeconds(1);
    EXPECT_EQ(foot->transform()->position(), p);
}

TEST_F(PhysicsTest, BadNumbersFallBackAndAreLogged) {
    GameObject* ball = Ball("ball", {0, 0, 0}, 0.25f);
    auto* rb = ball->GetComponent<Rigidbody>();
    // The replacement value is left open; it just has to be positive, since a body with zero or
    // negative mass cannot be simulated sensibly.
    rb->SetMass(-3);
    EXPECT_GT(rb->mass(), 0.0f);
    // A NaN compares false with everything, so a plain check for less than zero would let it
    // through.
    rb->SetDrag(std::nanf(""));
    EXPECT_EQ(rb->drag(), 0.0f);
    // Here the last good value stays, the 0.25 given to Ball, where drag above falls back to zero.
    ball->GetComponent<SphereCollider>()->SetRadius(-1);
    EXPECT_EQ(ball->GetComponent<SphereCollider>()->radius(), 0.25f);
    // Stepped before the check, because a NaN velocity does its damage when it is added to the
    // position, and from there it would spread to whatever the body touches.
    rb->SetVelocity({std::nanf(""), 0, 0});
    StepFrames(3);
    EXPECT_TRUE(std::isfinite(ball->transform()->position().x));
    EXPECT_TRUE(log().Contains("mass"));
    EXPECT_TRUE(log().Contains("radius"));
}

}  // namespace
}  // namespace physicstest
