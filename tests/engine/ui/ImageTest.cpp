/*
 * Checks the quads an image hands to the painter: their size, their texture coordinates and their
 * split into nine slices. SetUp puts a 64 x 32 sprite on a 10 x 10 icon; the tests change the
 * sprite or the image, step a frame and read what was recorded. The image refers to the fixture's
 * sprite by address, so edits to it show on the next frame without another SetSprite.
 */
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiTest.h"

namespace {

using engine::Vector2;

class ImageTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        texture.width = 64;
        texture.height = 32;
        texture.pixels.assign(64 * 32 * 4, 255);
        sprite.texture = &texture;
        sprite.rect = {0, 0, 64, 32};
        canvas = Build(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Icon", "components": [{"type": "RectTransform", "sizeDelta": [10, 10]},
                                          {"type": "Image"}]}]})");
        image = canvas->transform()->Find("Icon")->gameObject()->GetComponent<engine::Image>();
        image->SetSprite(&sprite);
    }
    engine::Texture2D texture;
    engine::Sprite sprite;
    engine::GameObject* canvas = nullptr;
    engine::Image* image = nullptr;
};

TEST_F(ImageTest, NativeSizeTakesTheSpritesPixelsAndUvsCoverItsRect) {
    image->SetNativeSize();
    StepFrames(1);
    ASSERT_EQ(painter().quads().size(), 1u);
    const auto& q = painter().quads()[0];
    EXPECT_EQ(q.texture, &texture);
    EXPECT_FLOAT_EQ(q.corners[2].x - q.corners[0].x, 64);
    EXPECT_FLOAT_EQ(q.corners[2].y - q.corners[0].y, 32);

    // A sprite on part of its texture samples only that part.
    sprite.rect = {16, 8, 32, 16};
    StepFrames(1);
    // The list is read anew after each step, since a new frame records its own quads.
    const auto& p = painter().quads()[0];
    // 16/64 and 8/32 give the lower-left corner, 48/64 and 24/32 the upper-right.
    EXPECT_FLOAT_EQ(p.uvs[0].x, 0.25f);
    EXPECT_FLOAT_EQ(p.uvs[0].y, 0.25f);
    EXPECT_FLOAT_EQ(p.uvs[2].x, 0.75f);
    EXPECT_FLOAT_EQ(p.uvs[2].y, 0.75f);

    // Preserving the aspect fits the sprite inside the box, centred.
    image->preserveAspect = true;
    image->rectTransform()->sizeDelta = {200, 200};
    StepFrames(1);
    const auto& a = painter().quads()[0];
    EXPECT_FLOAT_EQ(a.corners[2].x - a.corners[0].x, 200);
    // The sprite is now 32 x 16, so a width of 200 leaves it 100 high. Its middle stays at 960,
    // half the screen's 1920.
    EXPECT_FLOAT_EQ(a.corners[2].y - a.corners[0].y, 100);
    EXPECT_FLOAT_EQ((a.corners[0].y + a.corners[2].y) / 2, 960);
}

TEST_F(ImageTest, SlicedImagesKeepTheirBordersAndShrinkThemWhenTooSmall) {
    sprite.border = {8, 4, 8, 4};
    image->type = engine::ImageType::Sliced;
    image->rectTransform()->sizeDelta = {300, 100};
    StepFrames(1);
    ASSERT_EQ(painter().quads().size(), 9u);
    const auto& corner = painter().quads()[0];  // lower-left slice
    EXPECT_FLOAT_EQ(corner.corners[2].x - corner.corners[0].x, 8);
    EXPECT_FLOAT_EQ(corner.corners[2].y - corner.corners[0].y, 4);
    EXPECT_FLOAT_EQ(corner.uvs[2].x, 8.0f / 64);
    // Index 4 is the middle of the 3 x 3 slices; the side borders take 8 + 8 of the 300.
    const auto& centre = painter().quads()[4];
    EXPECT_FLOAT_EQ(centre.corners[2].x - centre.corners[0].x, 300 - 16);

    image->fillCenter = false;
    image->rectTransform()->sizeDelta = {8, 100};  // narrower than both side borders
    StepFrames(1);
    float width = 0;
    // Adds up the slices whose lower edge matches the first one's, which is the bottom row. Its
    // borders ask for 16 but have 8.
    for (const auto& q : painter().quads())
        if (q.corners[0].y == painter().quads()[0].corners[0].y)
            width += q.corners[2].x - q.corners[0].x;
    EXPECT_FLOAT_EQ(width, 8) << "the side borders share the width";
}

}  // namespace
