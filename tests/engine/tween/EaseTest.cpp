/*
 * Checks the easing curves as pure functions from progress to eased value, with no runtime
 * involved. Properties shared by the curves, such as fixed end points, clamping and mirror
 * symmetry, are tested over lists of eases, and a table of hand-computed points guards against a
 * curve that has the right symmetry but the wrong shape. Failures print the enum's number to
 * identify the ease.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Ease;
using engine::EaseValue;

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOneWithoutAJump) {
    for (Ease e : engine::kAllEases) {
        const int id = static_cast<int>(e);
        // The ends are compared exactly, so that a finished animation lands on its target and not
        // merely close to it.
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f) << id;
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f) << id;
        // The curve itself must meet its end points, not only the clamp in front of it (the
        // circular curves are steep there, hence the tiny step).
        EXPECT_NEAR(EaseValue(e, 1e-6f), 0.0f, 0.01f) << id;
        // InCirc, 1 - sqrt(1 - t*t), is about 0.9986 here, within the tolerance. A step of 0.001
        // would give about 0.955 and fail although the curve is continuous.
        EXPECT_NEAR(EaseValue(e, 1 - 1e-6f), 1.0f, 0.01f) << id;
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f) << id;
        EXPECT_EQ(EaseValue(e, 2.0f), 1.0f) << id;
    }
}

TEST(Ease, KnownValuesInsideTheCurve) {
    struct Case {
        Ease ease;
        float t;
        float value;
    };
    // In-out curves are sampled in both halves. InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625, and at
    // 0.75 it is 1 - 4 * 0.25^3 = 0.9375. OutBounce at 0.5 lies on its second arc: 7.5625 * (0.5 -
    // 1.5/2.75)^2 + 0.75 = 0.765625.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InOutCirc, 0.5f, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.value, 1e-5f)
            << static_cast<int>(c.ease) << " at " << c.t;
}

// In(t) = 1 - Out(1 - t) for every pair, and an in-out curve is point-symmetric about its middle.
TEST(Ease, InAndOutMirrorEachOther) {
    struct Family {
        Ease in, out, inOut;
    };
    const Family families[] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (const Family& f : families) {
        // Ten samples from 0.05 to 0.95, which stay off the clamped ends, where the symmetry would
        // hold trivially.
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            EXPECT_NEAR(EaseValue(f.in, t), 1 - EaseValue(f.out, 1 - t), 1e-4f)
                << static_cast<int>(f.in) << " at " << t;
            // Pairs a point in one half with its mirror in the other, for example 0.25 with 0.75,
            // so the two branches of an in-out curve must agree.
            EXPECT_NEAR(EaseValue(f.inOut, t), 1 - EaseValue(f.inOut, 1 - t), 1e-4f)
                << static_cast<int>(f.inOut) << " at " << t;
        }
    }
}

TEST(Ease, BackAndElasticOvershootOthersStayInRange) {
    // Starting at 0 is enough for both directions: an overshoot shows as a maximum above 1 or a
    // minimum below 0.
    float outBackMax = 0, inBackMin = 0, outElasticMax = 0;
    for (float t = 0; t <= 1; t += 0.01f) {
        outBackMax = std::max(outBackMax, EaseValue(Ease::OutBack, t));
        inBackMin = std::min(inBackMin, EaseValue(Ease::InBack, t));
        outElasticMax = std::max(outElasticMax, EaseValue(Ease::OutElastic, t));
        for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutCubic, Ease::InCirc,
                       Ease::OutCirc, Ease::OutBounce}) {
            EXPECT_GE(EaseValue(e, t), -1e-6f);
            EXPECT_LE(EaseValue(e, t), 1 + 1e-6f);
        }
    }
    // Back curves overshoot by about a tenth, and steps of 0.01 come close enough to the peak for
    // this tolerance. Elastic gets only a lower bound.
    EXPECT_NEAR(outBackMax, 1.1f, 0.01f);
    EXPECT_NEAR(inBackMin, -0.1f, 0.01f);
    EXPECT_GT(outElasticMax, 1.2f);
}

TEST(Ease, UnknownValueEasesLinearly) {
    // Compared exactly because the fallback is expected to hand back the progress unchanged.
    EXPECT_EQ(EaseValue(static_cast<Ease>(999), 0.4f), 0.4f);
}

}  // namespace
