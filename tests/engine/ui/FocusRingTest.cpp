/*
 * Drives the focus ring over a row of three buttons and checks both where the focus goes and what
 * the painter receives for it. SetUp builds the row and gives the ring an order that starts at the
 * first button, so each test begins with the focus there. The ring is reached through its
 * Instance, and the tests change it directly. Movement is read from focused() at once, while
 * drawing is judged from the quads recorded after StepFrames.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusRing.h"
#include "tests/engine/ui/UiTest.h"

namespace {

using engine::Button;
using engine::FocusRing;
using engine::Selectable;

// Three buttons in a row.
constexpr const char* kRow = R"({
  "name": "Canvas",
  "components": [{"type": "Canvas"}],
  "children": [
    {"name": "One", "components": [
       {"type": "RectTransform", "anchoredPosition": [-300, 0], "sizeDelta": [200, 100]},
       {"type": "Image"}, {"type": "Button"}]},
    {"name": "Two", "components": [
       {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [200, 100]},
       {"type": "Image"}, {"type": "Button"}]},
    {"name": "Three", "components": [
       {"type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [200, 100]},
       {"type": "Image"}, {"type": "Button"}]}
  ]})";

class FocusRingTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        engine::GameObject* canvas = Build(kRow);
        int i = 0;
        for (const char* name : {"One", "Two", "Three"})
            buttons[i++] = canvas->transform()->Find(name)->gameObject()->GetComponent<Button>();
        order = {buttons[0], buttons[1], buttons[2]};
        ring().SetOrder(order, buttons[0]);
    }
    FocusRing& ring() { return FocusRing::Instance(); }
    // The quads drawn in the frame's colour in the last frame.
    int FrameQuads() {
        // Colour and null texture together pick out the ring's bars. The colour must match
        // exactly, alpha included, so bars faded by a group are not counted here.
        int n = 0;
        for (const auto& q : painter().quads())
            n += q.color == ring().color && q.texture == nullptr;
        return n;
    }

    std::array<Button*, 3> buttons{};
    std::array<Selectable*, 3> order{};
};

TEST_F(FocusRingTest, MovesInOrderRoundTheEndsAndOverWhatCannotBeUsed) {
    EXPECT_EQ(ring().focused(), buttons[0]);
    ring().Move(1);
    EXPECT_EQ(ring().focused(), buttons[1]);
    ring().Move(1);
    ring().Move(1);
    EXPECT_EQ(ring().focused(), buttons[0]) << "round the end";
    ring().Move(-1);
    EXPECT_EQ(ring().focused(), buttons[2]) << "and back round the start";

    buttons[0]->SetInteractable(false);
    buttons[1]->gameObject()->SetActive(false);
    // From Three the step wraps to One, which is not interactable, then to Two, which is inactive,
    // and so comes full circle to Three.
    ring().Move(1);
    EXPECT_EQ(ring().focused(), buttons[2]) << "a dimmed and a hidden button are stepped over";
    buttons[2]->SetInteractable(false);
    ring().Move(1);
    EXPECT_EQ(ring().focused(), buttons[2]) << "nothing else usable: it stays";

    ring().Clear();
    EXPECT_EQ(ring().focused(), nullptr);
    ring().Move(1);
    EXPECT_EQ(ring().focused(), nullptr) << "nothing to move among";
}

TEST_F(FocusRingTest, AFrameIsDrawnRoundTheFocusedWidgetWhileItIsShown) {
    StepFrames(1);
    EXPECT_EQ(FrameQuads(), 4);
    engine::Rect frame, button;
    ASSERT_TRUE(ring().FrameRect(frame));
    ASSERT_TRUE(engine::Canvas::ScreenRectOf(buttons[0]->gameObject(), button));
    EXPECT_EQ(frame, button);
    for (const auto& q : painter().quads()) {
        if (q.color != ring().color)
            continue;
        // Every bar lies outside the button.
        const engine::Rect bar{q.corners[0].x, q.corners[0].y, q.corners[2].x - q.corners[0].x,
                               q.corners[2].y - q.corners[0].y};
        // Separation along one axis is enough, and equality is allowed, so a bar may touch the
        // button's edge. Corners 0 and 2 are taken as the lower-left and upper-right of the bar.
        const bool apart = bar.xMax() <= button.xMin() || bar.xMin() >= button.xMax() ||
                           bar.yMax() <= button.yMin() || bar.yMin() >= button.yMax();
        EXPECT_TRUE(apart) << "the frame covers none of the widget";
    }

    // Faded out with its group, it is not drawn; half faded, half drawn.
    auto* group = buttons[0]->gameObject()->AddComponent<engine::CanvasGroup>();
    group->alpha = 0;
    StepFrames(1);
    EXPECT_EQ(FrameQuads(), 0) << "no frame round a widget not yet faded in";
    group->alpha = 0.5f;
    StepFrames(1);
    // The expected alpha is the group's 0.5 alone, which equals the faded colour only while the
    // ring's own colour is opaque.
    engine::Color halfColor = ring().color;
    halfColor.a = 0.5f;
    int half = 0;
    for (const auto& q : painter().quads())
        half += q.texture == nullptr && q.color == halfColor;
    EXPECT_EQ(half, 4);
    // Full alpha comes back first, so that the frame missing below is due to the inactive button
    // and not to the fade.
    group->alpha = 1;

    buttons[0]->gameObject()->SetActive(false);
    StepFrames(1);
    EXPECT_EQ(FrameQuads(), 0) << "no frame round a hidden widget";
    // The focus is dropped before the button returns, so its reappearance must not bring the frame
    // back.
    ring().Clear();
    buttons[0]->gameObject()->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(FrameQuads(), 0);
}

}  // namespace
