/*
 * Draws Latin and Chinese text through Painter2D in a real window and judges the captured frame by
 * counting pixels near each line's ink colour. Widths measured by the painter set the rectangles
 * searched, so measuring and drawing are checked against each other. The glyph atlas is then
 * tested without a window, first on a font set that holds no Chinese, then for how it rounds and
 * limits sizes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/render/Painter2D.h"
#include "platform/sdl/FontLocator.h"
#include "platform/sdl/GlyphAtlas.h"
#include "tests/platform/WindowTest.h"

namespace {

using engine::Color;
using engine::Vector2;
using platform::FontLocator;
using platform::GlyphAtlas;

// Counts pixels of roughly the given colour inside a window rectangle.
int Inked(const platform::FrameCapture& f, int x0, int y0, int x1, int y1, const Color& c) {
    // The rectangle is half open: x1 and y1 are left out, so the two clip checks meet at x = 200
    // without sharing a pixel. y grows upward, as it does for Painter2D.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += testsupport::ColorNear(f.At(x, y), c, 0.15f) ? 1 : 0;
    return n;
}

class TextRenderTest : public testsupport::WindowTest {};

TEST_F(TextRenderTest, LatinAndChineseTextDrawWithRealGlyphs) {
    ASSERT_TRUE(window->coversChinese()) << FontLocator::MissingCjkMessage();
    MakeCamera({0, 0, -10}, {0.05f, 0.05f, 0.1f, 1});
    engine::Painter2D* p = runtime().Find<engine::Painter2D>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ScreenSize(), Vector2(540, 960));
    const Color white(1, 1, 1, 1), gold(1, 0.8f, 0.1f, 1);
    const Vector2 latin = p->MeasureText("Orb Fuse 2048", 48);
    const Vector2 chinese = p->MeasureText("合成大球", 48);
    EXPECT_GT(latin.x, 48 * 4);
    EXPECT_GT(latin.y, 48);
    EXPECT_NEAR(chinese.x, 4 * 48, 48 * 0.3f) << "CJK glyphs are about one em wide";
    EXPECT_GT(p->Ascent(48), 30);
    EXPECT_EQ(p->MeasureText("", 48).x, 0);

    // Nothing is drawn yet: the hook runs when Shoot() below steps the window through its Render
    // phase.
    runtime().AddHook(engine::FramePhase::Render, [=] {
        p->DrawText("Orb Fuse 2048", {40, 800}, 48, white);
        p->DrawText("合成大球 最高分", {40, 700}, 48, gold);
        p->DrawText("small 12px text", {40, 640}, 12, white);
        p->DrawText("Scaled 30.5", {40, 580}, 30.5f, white);
        // Clipped: only the left half of this line may show.
        p->PushClip({0, 480, 200, 80});
        p->DrawText("CLIPPED CLIPPED CLIPPED", {40, 500}, 40, white);
        p->PopClip();
    });
    const platform::FrameCapture& f = Shoot();
    const int latinInk = Inked(f, 40, 790, 40 + static_cast<int>(latin.x), 850, white);
    EXPECT_GT(latinInk, 600) << "Latin text drawn";
    // This band covers y 660 to 759, between the white lines with baselines at 640 and 800, so
    // white here would mean a line had strayed or taken the wrong colour.
    EXPECT_EQ(Inked(f, 40, 700 - 40, 540, 700 + 60, white), 0) << "no white in the gold line";
    const int chineseInk = Inked(f, 40, 690, 40 + static_cast<int>(chinese.x), 750, gold);
    EXPECT_GT(chineseInk, 800) << "Chinese glyphs drawn, not empty boxes or nothing";
    EXPECT_GT(Inked(f, 40, 490, 200, 545, white), 200) << "inside the clip";
    EXPECT_EQ(Inked(f, 200, 470, 540, 560, white), 0) << "outside the clip";
    // Text sits on its baseline: ink of "Orb Fuse" starts at most a pixel or two below it,
    // apart from descenders, and reaches about the ascent above it.
    int highest = 0, lowest = 960;
    // The band reaches from 40 pixels below the baseline to 80 above it. Both limits start at the
    // wrong end, so with no ink at all they stay at 0 and 960 and the checks below fail.
    for (int y = 760; y < 880; ++y)
        for (int x = 40; x < 40 + static_cast<int>(latin.x); ++x)
            if (testsupport::ColorNear(f.At(x, y), white, 0.3f)) {
                highest = std::max(highest, y);
                lowest = std::min(lowest, y);
            }
    EXPECT_NEAR(lowest, 800, 2);
    // Capitals and digits stop short of the font's full ascent, hence three quarters of it.
    EXPECT_NEAR(highest - 800, p->Ascent(48) * 0.75f, 10);
}

TEST(GlyphAtlasTest, WithoutAChineseFontTheMessageNamesThePackageAndLatinStillWorks) {
    // A font set holding only a Latin family, as on a machine without the CJK package.
    const std::filesystem::path latinDir = "/usr/share/fonts/truetype/dejavu";
    if (!std::filesystem::is_directory(latinDir))
        GTEST_SKIP() << "no DejaVu fonts to test with";
    testsupport::TempDir dir;
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before Find() reads it. The font cache is kept in the temporary directory too.
    std::ofstream(dir / "fonts.conf")
        << "<?xml version=\"1.0\"?><fontconfig><dir>" << latinDir.string() << "</dir><cachedir>"
        << (dir / "cache").string() << "</cachedir></fontconfig>";
    const FontLocator::Choice choice = FontLocator::Find((dir / "fonts.conf").string());
    ASSERT_FALSE(choice.file.empty());
    EXPECT_FALSE(choice.coversChinese);
    EXPECT_NE(FontLocator::MissingCjkMessage().find("fonts-wqy-microhei"), std::string::npos);

    engine::Runtime runtime;
    // Capture starts before the atlas is built, so that a warning logged by its constructor is
    // caught.
    runtime.log().StartCapture();
    GlyphAtlas atlas(choice);
    EXPECT_TRUE(atlas.hasFont());
    EXPECT_FALSE(atlas.coversChinese());
    EXPECT_TRUE(runtime.log().Contains("fonts-wqy-microhei"));
    const GlyphAtlas::Glyph& a = atlas.Get('A', 32);
    EXPECT_TRUE(a.visible);
    EXPECT_GT(a.advance, 10);
    EXPECT_GT(a.height, 15);
    const GlyphAtlas::Glyph& zhong = atlas.Get(U'中', 32);
    EXPECT_FALSE(zhong.visible) << "a missing glyph draws nothing";
    EXPECT_NEAR(zhong.advance, 32, 1) << "but keeps its room";
    EXPECT_GT(atlas.Advance("Hello", 32), atlas.Advance("Hi", 32));
}

TEST(GlyphAtlasTest, SizesAreKeptInRange) {
    EXPECT_EQ(GlyphAtlas::SizeKey(0), 1);
    EXPECT_EQ(GlyphAtlas::SizeKey(-5), 1);
    // NaN compares false with every number, so a plain range check could let it through.
    EXPECT_EQ(GlyphAtlas::SizeKey(std::nanf("")), 1);
    EXPECT_EQ(GlyphAtlas::SizeKey(23.6f), 24);
    EXPECT_EQ(GlyphAtlas::SizeKey(1e9f), GlyphAtlas::kMaxPixelSize);
}

}  // namespace
