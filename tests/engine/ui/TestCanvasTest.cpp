/*
 * Loads interface prefabs from the resources and checks that their widgets come up with the
 * authored fields, draw, animate and react to touch. TestCanvasTest instantiates one canvas prefab
 * per test and steps a frame, so a first layout and drawing are done before the test body; Get
 * then reaches widgets by path. UiPrefabsTest instead assembles camera, canvas and event system
 * from their own prefabs and checks that a canvas position maps to the right screen pixel. Two
 * tests count log lines to show that a repeated fault is reported once.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ChildPath.h"
#include "engine/ui/GridView.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/PointerTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiTest.h"

namespace {

using engine::GameObject;

class TestCanvasTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        GameObject* prefab = engine::Resources::Instance().Load<GameObject>("UI/TestCanvas");
        // A fatal failure in SetUp keeps the test body from running, so canvas is not used while
        // null.
        ASSERT_NE(prefab, nullptr);
        canvas = engine::Instantiate(prefab);
        StepFrames(1);
    }
    // A path that finds nothing fails the test but returns null instead of stopping it, so callers
    // that use the result at once need a path that exists.
    template <class T>
    T* Get(const char* path) {
        engine::Transform* t = canvas->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }
    GameObject* canvas = nullptr;
};

TEST_F(TestCanvasTest, EveryWidgetLoadsFromThePrefabWithItsFields) {
    // The log cannot be required to be empty, because the tree names a sprite that is not found
    // and that is logged too. Lines that mention a prefab are the ones that count.
    for (const auto& line : log().Captured())
        EXPECT_EQ(line.text.find("prefab"), std::string::npos) << line.text;
    ASSERT_NE(canvas->GetComponent<engine::Canvas>(), nullptr);
    EXPECT_FALSE(Get<engine::Button>("BtnOff")->interactable);
    EXPECT_TRUE(Get<engine::Toggle>("ViewToggle/SkinToggle")->isOn());
    EXPECT_EQ(Get<engine::Toggle>("ViewToggle/SkinToggle")->group(),
              Get<engine::ToggleGroup>("ViewToggle"));
    auto* slider = Get<engine::Slider>("ScoreSlider");
    EXPECT_FLOAT_EQ(slider->maxValue(), 5);
    EXPECT_FLOAT_EQ(slider->value(), 3);
    EXPECT_TRUE(slider->wholeNumbers());
    EXPECT_FLOAT_EQ(Get<engine::CanvasGroup>("Faded")->alpha, 0.4f);
    EXPECT_NE(Get<engine::PointerTrigger>("Hint"), nullptr);
    EXPECT_EQ(Get<engine::Text>("Top/Greeting")->text, "Hello");
    EXPECT_EQ(Get<engine::Text>("Top/Title")->alignment, engine::TextAnchor::MiddleLeft);
    EXPECT_EQ(Get<engine::GridView>("Views/SkinView")->columnCount, 3);
    EXPECT_EQ(Get<engine::Animator>("Btn")->states.size(), 1u);
    EXPECT_TRUE(painter().FindText("Orb Fuse"));
    EXPECT_TRUE(painter().FindText("道具"));
}

TEST_F(TestCanvasTest, AMissingSpriteStillLaysOutDrawsItsColourAndLogsOnce) {
    auto* image = Get<engine::Image>("Hint");
    EXPECT_EQ(image->sprite(), nullptr);
    // The extra frames would repeat the message if the sprite were looked up again on each draw.
    StepFrames(3);
    int lines = 0;
    for (const auto& l : log().Captured())
        lines += l.text.find("UI/TestMissingSprite") != std::string::npos;
    EXPECT_EQ(lines, 1);
    engine::Rect r;
    ASSERT_TRUE(engine::Canvas::ScreenRectOf(image->gameObject(), r));
    EXPECT_FLOAT_EQ(r.width, 420);
    bool drawn = false;
    // Without a sprite the quad has no texture and carries the image's colour alone.
    for (const auto& q : painter().quads())
        drawn |= q.texture == nullptr && q.color == engine::Color(0.95f, 0.4f, 0.6f, 1);
    EXPECT_TRUE(drawn);
    EXPECT_EQ(engine::ResolveChildPath(*image, "No/Such/Child", "probe"), nullptr);
    EXPECT_TRUE(log().Contains("Hint: probe 'No/Such/Child' finds no object"));
}

TEST_F(TestCanvasTest, AnimatorStatesPlayAsAuthoredAndLoop) {
    auto* anim = Get<engine::Animator>("Btn");
    engine::Transform* btn = canvas->transform()->Find("Btn");
    anim->Play("BtnScale");
    // The steps add up: 0.3 s is the peak, 0.6 s the end of one pulse, and 0.75 s is 0.15 s into
    // the next, where a state that had stopped would still read 1.
    StepSeconds(0.3);
    EXPECT_NEAR(btn->localScale().x, 1.15f, 0.01f) << "at the peak of the pulse";
    StepSeconds(0.3);
    EXPECT_NEAR(btn->localScale().x, 1.0f, 0.01f);
    StepSeconds(0.15);
    EXPECT_GT(btn->localScale().x, 1.05f) << "loops";
    EXPECT_TRUE(anim->isPlaying());

    // Switched off, the animator holds; the game resets the scale itself.
    anim->SetEnabled(false);
    btn->SetLocalScale({1, 1, 1});
    // An animator that still ran would overwrite the scale of 1 during these 0.2 s.
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(btn->localScale().x, 1);

    // A scaled button draws larger around its pivot.
    engine::Rect before, after;
    engine::Canvas::ScreenRectOf(btn->gameObject(), before);
    btn->SetLocalScale({1.2f, 1.2f, 1});
    StepFrames(1);
    engine::Canvas::ScreenRectOf(btn->gameObject(), after);
    EXPECT_NEAR(after.width, before.width * 1.2f, 0.01f);
    EXPECT_NEAR(after.center().x, before.center().x, 0.01f);

    anim->Play("NoSuchState");
    // Asked for twice, so that a message per call would be counted as two.
    anim->Play("NoSuchState");
    int lines = 0;
    for (const auto& l : log().Captured())
        lines += l.text.find("no state 'NoSuchState'") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(TestCanvasTest, TextWrapsAlignsAndFitsItsBox) {
    auto* text = Get<engine::Text>("Faded/Text");  // 400 x 140, best fit 20..60
    text->UpdateLayout();
    // At the recording painter's 0.55 em per Latin glyph, "Faded group with a long label that
    // wraps" fits a 400-wide box in three lines at 40; best fit settles on the largest size whose
    // lines also fit 140 high at 1.2 em each.
    const float size = text->resolvedFontSize();
    EXPECT_GE(size, 20);
    // Three lines at 40 would need 3 x 48 = 144, over the 140 available, so with three lines the
    // size can be at most about 38.9.
    EXPECT_LE(size * 1.2f * static_cast<float>(text->lineCount()), 140.01f);
    EXPECT_LE(text->preferredWidth(), 400.01f);
    EXPECT_GT(text->lineCount(), 1);
    for (int i = 0; i < text->lineCount(); ++i) {
        // The space at which a line breaks belongs to neither line.
        EXPECT_NE(text->line(i).front(), ' ');
        EXPECT_NE(text->line(i).back(), ' ');
    }
    text->SetText(text->text + " and wraps");
    text->UpdateLayout();
    EXPECT_LE(text->resolvedFontSize(), size) << "more words, no larger";

    // Wide glyphs break anywhere; centred lines sit symmetrically in the box.
    text->bestFit = false;
    text->fontSize = 100;
    text->SetText("你好世界你好世界");
    text->UpdateLayout();
    // A line is 120 high, so one fits in 140 while a second would reach 240. Across, four glyphs
    // of 100 fill the width of 400, so the eight need two lines.
    ASSERT_EQ(text->lineCount(), 1) << "the box keeps the first line when none fits";
    text->verticalOverflow = engine::VerticalWrapMode::Overflow;
    text->UpdateLayout();
    EXPECT_EQ(text->lineCount(), 2);
    EXPECT_EQ(text->line(0), "你好世界");
    StepFrames(1);
    // Both lines hold the same four glyphs, so it does not matter which one is found.
    const auto* drawn = painter().FindText("你好世界");
    ASSERT_NE(drawn, nullptr);
    engine::Rect box;
    engine::Canvas::ScreenRectOf(text->gameObject(), box);
    EXPECT_NEAR(drawn->origin.x - box.xMin(), box.xMax() - (drawn->origin.x + 400), 0.01f);
    EXPECT_FLOAT_EQ(drawn->pixelSize, 100);
    EXPECT_FLOAT_EQ(drawn->color.a, 0.4f) << "the group's alpha";
}

TEST_F(TestCanvasTest, TabsSwitchViewsAndTheGridFillsThroughTheGameCallback) {
    auto* grid = Get<engine::GridView>("Views/SkinView");
    // Item n shows 2 to the power n + 1: item 0 gives 2, item 8, the last of row 2, gives 512, and
    // item 9 opens row 3 with 1024.
    grid->InitGridView(12, [](engine::GridView& g, int index, int, int) {
        engine::GridItem* item = g.NewListViewItem("SkinUIItem");
        item->transform()->Find("NumText")->gameObject()->GetComponent<engine::Text>()->SetText(
            std::to_string(1 << (index + 1)));
        return item;
    });
    StepFrames(1);
    EXPECT_TRUE(painter().FindText("2"));
    EXPECT_TRUE(painter().FindText("512"));  // row 2
    EXPECT_FALSE(painter().FindText("1024")) << "row 3 is out of view";

    Tap(canvas->transform()->Find("ViewToggle/PropToggle")->gameObject());
    EXPECT_FALSE(grid->gameObject()->activeSelf());
    EXPECT_TRUE(canvas->transform()->Find("Views/PropView")->gameObject()->activeSelf());
    // Tap steps a frame after the release, so the recorded texts already lack the hidden view.
    EXPECT_FALSE(painter().FindText("512"));
}

}  // namespace

namespace {

// The interface is built as the game's UI root builds it: camera, canvas rendered by that camera,
// event system, each from its prefab.
class UiPrefabsTest : public testsupport::EngineTest {};

TEST_F(UiPrefabsTest, CameraCanvasAndEventSystemPrefabsWorkTogether) {
    auto& res = engine::Resources::Instance();
    GameObject* camGo = engine::Instantiate(res.Load<GameObject>("UI/Camera"));
    GameObject* canvasGo = engine::Instantiate(res.Load<GameObject>("UI/Canvas"));
    // The fixture derives from EngineTest because UiTest would already have made an event system
    // of its own, and the check on current() is about this one.
    GameObject* eventsGo = engine::Instantiate(res.Load<GameObject>("UI/EventSystem"));
    ASSERT_TRUE(camGo && canvasGo && eventsGo);
    auto* camera = camGo->GetComponent<engine::Camera>();
    auto* canvas = canvasGo->GetComponent<engine::Canvas>();
    ASSERT_TRUE(camera && canvas && eventsGo->GetComponent<engine::EventSystem>());
    EXPECT_EQ(engine::EventSystem::current(), eventsGo->GetComponent<engine::EventSystem>());
    canvas->SetWorldCamera(camera);
    // The game's components and its panels' own prefabs are the game layer's to load; the
    // engine's part of the tree must load without a complaint.
    for (const auto& line : log().Captured()) {
        const bool gameContent = line.text.find("unknown component type") != std::string::npos ||
                                 line.text.find("UI/Panels/") != std::string::npos;
        if (!gameContent)
            ADD_FAILURE() << line.text;
    }

    // An icon in the top-right corner, as the HUD's counter would be.
    GameObject* icon = GameObject::Create("Icon");
    icon->transform()->SetParent(canvasGo->transform(), false);
    auto* rt = icon->AddComponent<engine::RectTransform>();
    // With both anchors on the parent's upper-right corner, anchoredPosition is an offset from
    // that corner, and negative values point inward.
    rt->anchorMin = rt->anchorMax = {1, 1};
    rt->anchoredPosition = {-100, -100};
    // Position and scale factor are read after this frame, once the canvas has been laid out for
    // its camera.
    StepFrames(1);
    const engine::Vector2 screen = engine::Screen::Instance().size();
    const float s = canvas->scaleFactor();
    const engine::Vector3 p = camera->WorldToScreenPoint(icon->transform()->position());
    // Canvas units become pixels through the scale factor: on a screen 1080 wide the icon sits 100
    // pixels in, on one 540 wide it would be 50.
    EXPECT_NEAR(p.x, screen.x - 100 * s, 0.05f);
    EXPECT_NEAR(p.y, screen.y - 100 * s, 0.05f);
    EXPECT_NEAR(s, screen.x / 1080, 1e-5f) << "matches the width";
}

}  // namespace
