#include "engine/core/MathValue.h"

#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/render/DrawBackend.h"
#include "engine/ui/PaintContext.h"

namespace {

using engine::Matrix4;
using engine::Matrix4Value;
using engine::Quaternion;
using engine::QuaternionValue;

// The held identity is spelled out float by float, so it must agree with glm's own layout, and
// the draw records that used to start from the identity matrix still do.
TEST(MathValueTest, StartsAsGlmIdentity) {
    EXPECT_EQ(Matrix4Value().get(), Matrix4(1.0f));
    EXPECT_EQ(QuaternionValue().get(), glm::identity<Quaternion>());
    EXPECT_EQ(QuaternionValue().get(), Quaternion(1, 0, 0, 0));

    const engine::MeshDraw draw;
    const engine::CameraPass pass;
    EXPECT_EQ(draw.model.get(), Matrix4(1.0f));
    EXPECT_EQ(pass.view.get(), Matrix4(1.0f));
    EXPECT_EQ(pass.projection.get(), Matrix4(1.0f));
}

TEST(MathValueTest, HoldsWhatIsWrittenAndCopiesApart) {
    const Matrix4 m = glm::translate(glm::scale(Matrix4(1.0f), engine::Vector3(2, 3, 4)),
                                     engine::Vector3(5, 6, 7));
    const Quaternion q = glm::normalize(Quaternion(0.3f, -0.4f, 0.5f, 0.6f));

    Matrix4Value held(m);
    QuaternionValue rotation;
    rotation = q;
    EXPECT_EQ(held.get(), m);
    EXPECT_EQ(rotation.get(), q);

    Matrix4Value copy = held;
    copy.get()[3][0] = 99;
    EXPECT_EQ(held.get(), m);
    EXPECT_EQ(copy.get()[3][0], 99);

    held = Matrix4(1.0f);
    EXPECT_EQ(held.get(), Matrix4(1.0f));
    EXPECT_EQ(copy.get()[1][1], m[1][1]);
}

}  // namespace
