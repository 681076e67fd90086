/*
 * Loads the five panel prefabs by name and checks them as assets, with no game running and no
 * panel opened by the tests. The first test checks a panel's root and then the widgets at fixed
 * paths below it; the other two walk the whole tree, one for what could take a touch and one for
 * its texts. The text test also switches the language of the shared Localization instance, which
 * holds one current language at a time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Function.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ChildPath.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Localization.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/PointerTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/GetPanel.h"
#include "game/ui/LevelUpPanel.h"
#include "game/ui/PlayGuide.h"
#include "game/ui/RestGamePanel.h"
#include "game/ui/RevivePanel.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;

class PanelPrefabsTest : public testsupport::EngineTest {
protected:
    const GameObject* Load(const std::string& name) {
        // A missing prefab is recorded as a failure and the null is still returned, because
        // gtest's ASSERT macros cannot be used in a function that returns a value.
        const GameObject* root =
            engine::Resources::Instance().Load<GameObject>("UI/Panels/" + name);
        EXPECT_NE(root, nullptr) << name;
        return root;
    }
    // Depth first, parent before children, and the starting object itself is visited too.
    static void Walk(const GameObject* go, const engine::Function<void(const GameObject*)>& f) {
        f(go);
        for (const engine::Transform* c : go->transform()->children())
            Walk(c->gameObject(), f);
    }
};

// A plain function template, so that Has<T> converts to the Check pointer stored in the table
// below.
template <class T>
bool Has(const GameObject* go) {
    return go->GetComponent<T>() != nullptr;
}

// The widgets the panels look up, where they look for them: a packaging mistake shows here
// rather than as a panel that cannot start.
TEST_F(PanelPrefabsTest, EveryPanelCarriesItsComponentAndTheWidgetsItFinds) {
    using Check = bool (*)(const GameObject*);
    // A path listed twice asks for two components on one object: BtnGroup/NoBtn must carry both a
    // Button and a CanvasGroup. PlayGuide has no widgets, so just its root is checked.
    const struct {
        const char* panel;
        Check root;
        std::vector<std::pair<const char*, Check>> widgets;
    } panels[] = {
        {"RestGamePanel",
         Has<RestGamePanel>,
         {{"RestGameBg/RestartBtn", Has<engine::Button>},
          {"RestGameBg/BackBtn", Has<engine::Button>}}},
        {"RevivePanel",
         Has<RevivePanel>,
         {{"DieHit", Has<engine::CanvasGroup>},
          {"BtnGroup", Has<engine::CanvasGroup>},
          {"BtnGroup/ClearBtn", Has<engine::Button>},
          {"BtnGroup/NoBtn", Has<engine::Button>},
          {"BtnGroup/NoBtn", Has<engine::CanvasGroup>}}},
        {"LevelUpPanel",
         [](const GameObject* g) { return Has<LevelUpPanel>(g) && Has<engine::Graphic>(g); },
         {{"Up", Has<engine::CanvasGroup>}, {"Continue", Has<engine::CanvasGroup>}}},
        {"GetPanel",
         [](const GameObject* g) { return Has<GetPanel>(g) && Has<engine::CanvasGroup>(g); },
         {{"Text", Has<engine::Text>},
          {"Text", Has<engine::LocalizedText>},
          {"AwardBtn", Has<engine::Button>},
          {"AwardBtn/Text", Has<engine::Text>},
          {"DoubleAwardBtn", Has<engine::Button>},
          {"DoubleAwardBtn/Group/Text", Has<engine::Text>}}},
        {"PlayGuide", Has<PlayGuide>, {}},
    };
    for (const auto& p : panels) {
        SCOPED_TRACE(p.panel);
        // Cleared before each load, so that a complaint about one panel is not counted against the
        // next.
        log().ClearCaptured();
        const GameObject* root = Load(p.panel);
        ASSERT_NE(root, nullptr);
        EXPECT_FALSE(log().Contains("prefab")) << "loads without complaint";
        EXPECT_EQ(root->name, p.panel);
        EXPECT_TRUE(p.root(root));
        EXPECT_FALSE(root->activeSelf()) << "hidden until its event";
        // Fills the canvas, whatever the window's shape.
        const auto* rt = root->GetComponent<engine::RectTransform>();
        ASSERT_NE(rt, nullptr);
        // Anchors at opposite corners span the parent, and a zero sizeDelta adds nothing to that
        // span.
        EXPECT_EQ(rt->anchorMin, engine::Vector2(0, 0));
        EXPECT_EQ(rt->anchorMax, engine::Vector2(1, 1));
        EXPECT_EQ(rt->sizeDelta, engine::Vector2(0, 0));
        for (const auto& [path, check] : p.widgets) {
            const engine::Transform* t = root->transform()->Find(path);
            // The pointer is used on the next line, so a missing widget ends the test here,
            // leaving later panels unchecked.
            ASSERT_NE(t, nullptr) << path;
            EXPECT_TRUE(check(t->gameObject())) << path;
        }
    }
}

// Otherwise every touch over the tray would count as a touch on the interface and play could
// not be aimed while the hint is up.
TEST_F(PanelPrefabsTest, NothingOfThePlayGuideTakesTheFinger) {
    Walk(Load("PlayGuide"), [](const GameObject* go) {
        // An object may hold several graphics, and one raycast target among them is enough to
        // catch the touch.
        for (const auto* g : go->GetComponents<engine::Graphic>())
            EXPECT_FALSE(g->raycastTarget) << go->name;
        EXPECT_FALSE(Has<engine::PointerTrigger>(go)) << go->name;
    });
}

TEST_F(PanelPrefabsTest, EveryTextOfThePanelsIsWrittenInEnglishAndInChinese) {
    engine::Localization& terms = engine::Localization::Instance();
    // Counts the localized labels over all five panels, for the floor checked at the end.
    int texts = 0;
    for (const char* panel :
         {"RestGamePanel", "RevivePanel", "LevelUpPanel", "GetPanel", "PlayGuide"}) {
        Walk(Load(panel), [&](const GameObject* go) {
            const auto* text = go->GetComponent<engine::Text>();
            const auto* localized = go->GetComponent<engine::LocalizedText>();
            if (!text)
                return;
            // Fixed texts would not follow the language: every label is a term, or is filled in
            // by code (the award amounts).
            const std::string& parent = go->transform()->parent()->gameObject()->name;
            // Matches AwardBtn/Text and DoubleAwardBtn/Group/Text of GetPanel. Just the direct
            // parent's name is compared, so moving or renaming either label fails the test.
            const bool filledByCode =
                go->name == "Text" && (parent == "AwardBtn" || parent == "Group");
            EXPECT_TRUE(localized || filledByCode) << panel << ": " << engine::ObjectPath(go);
            EXPECT_TRUE(text->text.empty()) << engine::ObjectPath(go);
            if (!localized)
                return;
            ++texts;
            // ASSERT returns from the lambda alone: the walk goes on with the next object.
            ASSERT_TRUE(terms.HasTerm(localized->term)) << localized->term;
            for (const char* language : {"English", "Chinese"}) {
                terms.SetCurrentLanguage(language);
                // Held as a copy, since the Chinese text is compared below after the language has
                // changed.
                const std::string s = terms.GetTranslation(localized->term);
                EXPECT_FALSE(s.empty()) << localized->term << " " << language;
                if (std::string(language) == "Chinese") {
                    // Back to English for the comparison, which also leaves English set for the
                    // next label. A term with the same wording in both languages fails.
                    terms.SetCurrentLanguage("English");
                    EXPECT_NE(s, terms.GetTranslation(localized->term)) << localized->term;
                }
            }
        });
    }
    // Without a floor, panels that had lost their localized labels would pass with nothing
    // checked.
    EXPECT_GE(texts, 15);
}

}  // namespace
