/*
 * Drives buttons, toggles, sliders and pointer triggers with simulated fingers and checks the
 * events, state and looks that follow. Each test starts from a fresh kWidgets tree, finds its
 * objects by path and then touches screen points, mostly taken from CentreOf, while counters or
 * lists subscribed to the widgets' events record what happens. On the 1080 x 1920 screen the
 * canvas centre is at 540, 960, and the widgets stand at separate heights, so a touch meets one
 * widget at a time.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridView.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiTest.h"

namespace {

using engine::GameObject;
using engine::Vector2;

// Paths inside the JSON start at the object that carries the component: ".." from TabA is Tabs,
// and "../../Views/ViewA" climbs on to the canvas and down again. The label, fill and handle are
// no raycast targets, so a touch on them reaches the widget they belong to.
constexpr const char* kWidgets = R"({
  "name": "Canvas",
  "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Btn", "components": [
       {"type": "RectTransform", "anchoredPosition": [0, 600], "sizeDelta": [300, 120]},
       {"type": "Image"}, {"type": "Button"}],
     "children": [{"name": "Label", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "Text", "text": "OK", "raycastTarget": false}]}]},
    {"name": "Tabs", "components": [
       {"type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [800, 120]},
       {"type": "ToggleGroup"}],
     "children": [
       {"name": "TabA", "components": [
          {"type": "RectTransform", "anchoredPosition": [-200, 0], "sizeDelta": [300, 120]},
          {"type": "Image"},
          {"type": "Toggle", "isOn": true, "group": "..", "graphic": "Check",
           "shows": ["../../Views/ViewA"]}],
        "children": [{"name": "Check", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
       {"name": "TabB", "components": [
          {"type": "RectTransform", "anchoredPosition": [200, 0], "sizeDelta": [300, 120]},
          {"type": "Image"},
          {"type": "Toggle", "group": "..", "graphic": "Check", "shows": ["../../Views/ViewB"]}],
        "children": [{"name": "Check", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]},
    {"name": "Views", "components": [{"type": "RectTransform", "anchoredPosition": [0, -700]}],
     "children": [{"name": "ViewA", "components": [{"type": "RectTransform"}]},
                  {"name": "ViewB", "components": [{"type": "RectTransform"}]}]},
    {"name": "ScoreSlider", "components": [
       {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [600, 60]},
       {"type": "Image"},
       {"type": "Slider", "minValue": 0, "maxValue": 5, "wholeNumbers": true, "value": 0,
        "fillRect": "Fill Area/Fill", "handleRect": "Handle Slide Area/Handle"}],
     "children": [
       {"name": "Fill Area", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
        "children": [{"name": "Fill", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0]},
          {"type": "Image", "raycastTarget": false}]}]},
       {"name": "Handle Slide Area", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
        "children": [{"name": "Handle", "components": [
          {"type": "RectTransform", "sizeDelta": [40, 0], "anchorMin": [0, 0], "anchorMax": [0, 1]},
          {"type": "Image", "raycastTarget": false}]}]}]},
    {"name": "Panel", "components": [
       {"type": "RectTransform", "anchoredPosition": [0, -400], "sizeDelta": [600, 300]},
       {"type": "Image"}, {"type": "PointerTrigger"}]}
  ]})";

class WidgetInputTest : public testsupport::UiTest {
protected:
    void SetUp() override { canvas = Build(kWidgets); }
    // The path must exist, as the result is dereferenced at once. A test that expects an object to
    // be gone calls transform()->Find itself.
    GameObject* Find(const char* path) { return canvas->transform()->Find(path)->gameObject(); }
    GameObject* canvas = nullptr;
};

TEST_F(WidgetInputTest, ButtonClicksOnlyWhenPressAndReleaseLandOnIt) {
    auto* button = Find("Btn")->GetComponent<engine::Button>();
    int clicks = 0;
    button->onClick += [&] { ++clicks; };
    const Vector2 on = CentreOf(Find("Btn"));
    // The button reaches 150 to each side, so 400 to the right is clear of it and still on the
    // screen, at 940 of 1080.
    const Vector2 off{on.x + 400, on.y};

    Press(on);
    EXPECT_TRUE(button->pressed());
    EXPECT_EQ(Find("Btn")->GetComponent<engine::Graphic>()->tint(), button->pressedColor);
    Release(off);
    EXPECT_EQ(clicks, 0) << "pressed on, released off";
    EXPECT_FALSE(button->pressed());

    Press(off);
    Release(on);
    EXPECT_EQ(clicks, 0) << "pressed off, released on";

    Tap(on);
    EXPECT_EQ(clicks, 1) << "pressed and released on it";

    // A press and release inside one frame still clicks once.
    engine::Input::Instance().PressFinger(0, on);
    engine::Input::Instance().ReleaseFinger(0, on);
    StepFrames(2);
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetInputTest, APressedObjectDestroyedBeforeTheReleaseIsForgotten) {
    int clicks = 0;
    Find("Btn")->GetComponent<engine::Button>()->onClick += [&] { ++clicks; };
    const Vector2 on = CentreOf(Find("Btn"));
    Press(on);
    // The finger is still down here. The two frames let the destruction finish, so the release
    // finds its pressed object gone.
    engine::Destroy(Find("Btn"));
    StepFrames(2);
    Release(on);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(canvas->transform()->Find("Btn"), nullptr);

    // A panel hidden between press and release neither clicks nor breaks the next tap.
    auto* trigger = engine::PointerTrigger::Get(Find("Panel"));
    int panelClicks = 0;
    trigger->onPointerClick += [&](engine::PointerEventData&) { ++panelClicks; };
    Press(CentreOf(Find("Panel")));
    Find("Panel")->SetActive(false);
    // The hidden panel still has a place on the screen, so the release lands where the press was.
    Release(CentreOf(canvas->transform()->Find("Panel")->gameObject()));
    EXPECT_EQ(panelClicks, 0);
    canvas->transform()->Find("Panel")->gameObject()->SetActive(true);
    Tap(Find("Panel"));
    // Exactly one click: the abandoned press must not add a second.
    EXPECT_EQ(panelClicks, 1);
}

TEST_F(WidgetInputTest, UnusableButtonsIgnorePressesAndLookDimmed) {
    auto* button = Find("Btn")->GetComponent<engine::Button>();
    int clicks = 0;
    button->onClick += [&] { ++clicks; };
    auto* graphic = Find("Btn")->GetComponent<engine::Graphic>();

    button->SetInteractable(false);
    StepFrames(1);
    Tap(Find("Btn"));
    EXPECT_EQ(clicks, 0) << "not interactable";
    EXPECT_EQ(graphic->tint(), button->disabledColor);

    button->SetInteractable(true);
    // The group sits on the canvas object, so the button has to look up through its parents to
    // find it. The field is set without any call to the button, whose tint must still have
    // followed by the end of the tap's two frames.
    auto* group = canvas->AddComponent<engine::CanvasGroup>();
    group->interactable = false;
    Tap(Find("Btn"));
    EXPECT_EQ(clicks, 0) << "a canvas group above forbids it";
    EXPECT_EQ(graphic->tint(), button->disabledColor);

    group->interactable = true;
    button->SetEnabled(false);
    Tap(Find("Btn"));
    EXPECT_EQ(clicks, 0) << "the button component is switched off";

    button->SetEnabled(true);
    Tap(Find("Btn"));
    EXPECT_EQ(clicks, 1);
    // Checked after the release, when the pressed colour must have given way again.
    EXPECT_EQ(graphic->tint(), button->normalColor);
}

TEST_F(WidgetInputTest, ToggleGroupKeepsOneOnAndSwitchesTheShownViews) {
    auto* a = Find("Tabs/TabA")->GetComponent<engine::Toggle>();
    auto* b = Find("Tabs/TabB")->GetComponent<engine::Toggle>();
    std::vector<std::string> changes;
    a->onValueChanged += [&](bool on) { changes.push_back(on ? "A on" : "A off"); };
    b->onValueChanged += [&](bool on) { changes.push_back(on ? "B on" : "B off"); };
    // By the end of this frame A's view is shown and B's is hidden. Settling that start state
    // notifies nobody, as the full list of changes after the tap shows.
    StepFrames(1);
    EXPECT_TRUE(a->isOn());
    EXPECT_FALSE(b->isOn());
    EXPECT_TRUE(Find("Views/ViewA")->activeSelf());
    EXPECT_FALSE(canvas->transform()->Find("Views/ViewB")->gameObject()->activeSelf());

    Tap(Find("Tabs/TabB"));
    EXPECT_FALSE(a->isOn());
    EXPECT_TRUE(b->isOn());
    // The order counts: the toggle that yields reports before the one that takes over.
    EXPECT_EQ(changes, (std::vector<std::string>{"A off", "B on"}));
    EXPECT_FALSE(canvas->transform()->Find("Views/ViewA")->gameObject()->activeSelf());
    EXPECT_TRUE(Find("Views/ViewB")->activeSelf());
    // Views are switched as whole objects, check marks through their graphic component.
    EXPECT_TRUE(Find("Tabs/TabB/Check")->GetComponent<engine::Graphic>()->enabled());
    EXPECT_FALSE(Find("Tabs/TabA/Check")->GetComponent<engine::Graphic>()->enabled());

    Tap(Find("Tabs/TabB"));
    EXPECT_TRUE(b->isOn()) << "the group does not let the last one go off";
    EXPECT_EQ(changes.size(), 2u);

    // Set from code: the same value changes nothing, a new value notifies once.
    a->SetIsOn(false);
    EXPECT_EQ(changes.size(), 2u);
    a->SetIsOn(true);
    EXPECT_EQ(changes, (std::vector<std::string>{"A off", "B on", "B off", "A on"}));
    EXPECT_TRUE(Find("Views/ViewA")->activeSelf());
}

// A copy of live, resolved widgets works on its own tree: its toggles join the copied group and
// drive the copied check marks, and the original's subscribers stay with the original.
TEST_F(WidgetInputTest, ACopyOfLiveTogglesResolvesItsOwnTree) {
    auto* a = Find("Tabs/TabA")->GetComponent<engine::Toggle>();
    int originalChanges = 0;
    a->onValueChanged += [&](bool) { ++originalChanges; };
    StepFrames(1);
    // Made after a frame, when the original's paths are already resolved. A copy that took over
    // those pointers would drive the original's group and check marks.
    GameObject* copy = engine::Instantiate(Find("Tabs"), canvas->transform());
    // Tabs stands at 300, so -300 puts the copied tabs at canvas height 0, away from the originals
    // they would otherwise cover. They lie over the slider there and have to be in front of it to
    // get the tap.
    copy->transform()
        ->Find("TabA")
        ->gameObject()
        ->GetComponent<engine::RectTransform>()
        ->anchoredPosition.y = -300;
    copy->transform()
        ->Find("TabB")
        ->gameObject()
        ->GetComponent<engine::RectTransform>()
        ->anchoredPosition.y = -300;
    auto* copyA = copy->transform()->Find("TabA")->gameObject()->GetComponent<engine::Toggle>();
    auto* copyB = copy->transform()->Find("TabB")->gameObject()->GetComponent<engine::Toggle>();
    StepFrames(1);
    // Subscribers are not copied, or the copy's changes would be counted as the original's.
    EXPECT_TRUE(copyA->onValueChanged.Empty());
    EXPECT_EQ(copyB->group(), copy->GetComponent<engine::ToggleGroup>());
    EXPECT_EQ(a->group(), Find("Tabs")->GetComponent<engine::ToggleGroup>());

    // Switching copyB on must turn copyA off through the copied group; with the original group it
    // would be the original TabA that went off.
    Tap(copy->transform()->Find("TabB")->gameObject());
    EXPECT_TRUE(copyB->isOn());
    EXPECT_FALSE(copyA->isOn());
    EXPECT_TRUE(a->isOn()) << "the original group is not the copy's";
    EXPECT_EQ(originalChanges, 0);
    auto check = [](GameObject* tab) {
        return tab->transform()->Find("Check")->gameObject()->GetComponent<engine::Graphic>();
    };
    EXPECT_TRUE(check(copy->transform()->Find("TabB")->gameObject())->enabled());
    EXPECT_FALSE(check(copy->transform()->Find("TabA")->gameObject())->enabled());
    EXPECT_TRUE(check(Find("Tabs/TabA"))->enabled());
    EXPECT_FALSE(check(Find("Tabs/TabB"))->enabled());
}

TEST_F(WidgetInputTest, SliderSnapsToWholeNumbersAndFollowsTheFinger) {
    auto* slider = Find("ScoreSlider")->GetComponent<engine::Slider>();
    std::vector<float> values;
    slider->onValueChanged += [&](float v) { values.push_back(v); };
    engine::Rect r;
    engine::Canvas::ScreenRectOf(Find("ScoreSlider"), r);
    // Maps 0 to 1 onto the slider's full width: 0.43 of 600 is 258 from the left edge.
    auto at = [&](float fraction) { return Vector2(r.x + r.width * fraction, r.center().y); };

    Press(at(0.43f));  // 2.15 of 5
    EXPECT_FLOAT_EQ(slider->value(), 2);
    MoveTo(at(0.44f));  // still 2: no change, no event, and no drag threshold for a slider
    // 0.95 of 5 is 4.75, which rounds to 5.
    MoveTo(at(0.95f));
    EXPECT_FLOAT_EQ(slider->value(), 5);
    Release(at(0.95f));
    // The value starts at 0, and three touches give two events, as the middle one rounds 2.2 to
    // the value already held.
    EXPECT_EQ(values, (std::vector<float>{2, 5}));

    // Values set from code obey the same rules: 3.4 is rounded to 3, and 99 is cut to the maximum.
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3);
    slider->SetValue(99);
    EXPECT_FLOAT_EQ(slider->value(), 5);
    // The fill has its new anchor by the end of the next frame, so a step comes before each
    // reading.
    StepFrames(1);
    auto* fill = Find("ScoreSlider/Fill Area/Fill")->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 1);
    slider->SetValue(1);
    StepFrames(1);
    // Value 1 on a range of 0 to 5 is a fifth. With a sizeDelta of 0 the fill's width comes from
    // its anchors alone: 600 x 0.2 = 120.
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.2f);
    engine::Rect fr;
    engine::Canvas::ScreenRectOf(fill->gameObject(), fr);
    EXPECT_NEAR(fr.width, r.width * 0.2f, 0.01f);

    // Without whole numbers values pass through unrounded.
    slider->SetWholeNumbers(false);
    slider->SetValue(2.5f);
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
}

TEST_F(WidgetInputTest, AnInvisibleCanvasGroupStillBlocksUntilItStopsBlocking) {
    // A full-screen overlay, drawn last, faded out completely.
    GameObject* overlay = GameObject::Create("Overlay");
    overlay->transform()->SetParent(canvas->transform(), false);
    auto* rt = overlay->AddComponent<engine::RectTransform>();
    // Anchors on opposite corners and no extra size stretch it over the whole canvas.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    overlay->AddComponent<engine::Image>();
    auto* group = overlay->AddComponent<engine::CanvasGroup>();
    group->alpha = 0;

    int clicks = 0;
    Find("Btn")->GetComponent<engine::Button>()->onClick += [&] { ++clicks; };
    Tap(Find("Btn"));
    EXPECT_EQ(clicks, 0) << "alpha 0 does not let touches through";
    std::vector<engine::RaycastResult> hits;
    engine::EventSystem::RaycastAll(CentreOf(Find("Btn")), hits);
    // Calling front() on an empty list is undefined, so the test stops here if nothing was hit.
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject, overlay);

    // Alpha governs how the group looks; this flag is what lets touches through to the button
    // below.
    group->blocksRaycasts = false;
    Tap(Find("Btn"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetInputTest, PointerTriggerReportsReleaseWhereverItHappensAndClickOnlyOnIt) {
    auto* trigger = engine::PointerTrigger::Get(Find("Panel"));
    EXPECT_EQ(trigger, Find("Panel")->GetComponent<engine::PointerTrigger>())
        << "reuses the one there";
    int ups = 0, clicks = 0;
    trigger->onPointerUp += [&](engine::PointerEventData&) { ++ups; };
    trigger->onPointerClick += [&](engine::PointerEventData&) { ++clicks; };
    const Vector2 on = CentreOf(Find("Panel"));

    Press(on);
    EXPECT_EQ(ups, 0);
    Release(on);
    EXPECT_EQ(ups, 1) << "pointer-up fires on release";
    EXPECT_EQ(clicks, 1);

    Press(on);
    // The panel's centre is at y 560 and its top at 710. The release at 1260 falls in the gap
    // between the two tabs, where nothing takes the touch.
    Release({on.x, on.y + 700});
    EXPECT_EQ(ups, 2) << "released off the panel: still the release of its press";
    EXPECT_EQ(clicks, 1);

    Press({on.x, on.y + 700});
    Release(on);
    EXPECT_EQ(ups, 2) << "a press that began elsewhere is not the panel's";
}

TEST_F(WidgetInputTest, RaycastReportsWidgetsTopmostFirstAndNothingOverEmptyCanvas) {
    std::vector<engine::RaycastResult> hits;
    engine::EventSystem::RaycastAll(CentreOf(Find("Btn")), hits);
    ASSERT_EQ(hits.size(), 1u) << "the label is no raycast target";
    EXPECT_EQ(hits[0].gameObject, Find("Btn"));

    // RaycastAll replaces what hits held, so the one hit from before does not add to these two.
    engine::EventSystem::RaycastAll(CentreOf(Find("Tabs/TabA/Check")), hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, Find("Tabs/TabA/Check")) << "the child is drawn over its parent";
    EXPECT_EQ(hits[1].gameObject, Find("Tabs/TabA"));

    // The lower-left corner holds no widget, and the canvas has no graphic of its own to hit.
    engine::EventSystem::RaycastAll({30, 30}, hits);
    EXPECT_TRUE(hits.empty());

    auto* events = engine::EventSystem::current();
    ASSERT_NE(events, nullptr);
    // Both fingers are down together, so each id must be answered from its own pointer.
    Press(CentreOf(Find("Btn")), 0);
    Press({30, 30}, 1);
    EXPECT_TRUE(events->IsPointerOverGameObject(0));
    EXPECT_FALSE(events->IsPointerOverGameObject(1));
    Release(CentreOf(Find("Btn")), 0);
    Release({30, 30}, 1);
}

}  // namespace
