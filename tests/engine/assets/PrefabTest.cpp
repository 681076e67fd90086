/*
 * Checks how prefab files in JSON become object trees, and how the resource cache treats what it
 * has loaded. The resource tests write files under a temporary folder that the fixture makes the
 * resource root, load them by path without the extension, and look at the result and the captured
 * log. PrefabProbe records what the loader put into its fields and what it saw in Awake. The last
 * test uses a component registry of its own.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "tests/support/EngineTest.h"

namespace engine {

// A component that exercises every kind of prefab field.
struct PrefabProbe : ComponentOf<PrefabProbe> {
    // The defaults matter: a field whose value is refused or not given is expected to keep them.
    int count = 0;
    float speed = 0;
    std::string label;
    Vector3 offset{0};
    std::vector<std::string> shows;
    bool flag = false;
    int awakeCalls = 0;
    std::string parentNameAtAwake;

    // The names are the keys a prefab may use; any other key is logged as unknown. The two members
    // that Awake fills are left out, so a prefab cannot set them.
    static void Describe(FieldList<PrefabProbe>& f) {
        f("count", &PrefabProbe::count)("speed", &PrefabProbe::speed)("label", &PrefabProbe::label);
        f("offset", &PrefabProbe::offset)("shows", &PrefabProbe::shows)("flag", &PrefabProbe::flag);
    }
    void Awake() override {
        ++awakeCalls;
        // The whole tree exists when Awake runs.
        if (Transform* p = transform()->parent())
            parentNameAtAwake = p->gameObject()->name;
    }
};
// Makes the type known under the name that "type" gives in the test prefabs; a name that is not
// registered is logged and its component skipped.
ENGINE_REGISTER_COMPONENT(PrefabProbe)

}  // namespace engine

namespace {

using engine::GameObject;
using engine::PrefabProbe;
using engine::Resources;

class PrefabTest : public testsupport::EngineTest {
protected:
    // The base class and the root member are built before this body runs, so the folder already
    // has its path.
    PrefabTest() { Resources::Instance().SetRoot(root.path()); }

    void Write(const std::string& rel, const std::string& text) {
        // Lets a test write "Parts/Leaf.json" straight away; for a plain name the parent is root,
        // which exists, and nothing happens.
        std::filesystem::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }

    testsupport::TempDir root;
};

TEST_F(PrefabTest, InstantiateBuildsTheTreeWithComponentsAndFields) {
    Write("Thing.json", R"({
      "name": "Thing", "tag": "Sphere", "layer": 3, "position": [1, 2, 0], "scale": [2, 2, 2],
      "components": [{"type": "PrefabProbe", "count": 7, "speed": 1.5, "label": "hi",
                      "offset": [1, 0, -1], "shows": ["A", "B"], "flag": true}],
      "children": [
        {"name": "Inner", "active": false, "rotation": [0, 0, 90],
         "components": [{"type": "PrefabProbe", "enabled": false}]},
        {"name": "Other", "components": [{"type": "PrefabProbe"}]}
      ]})");
    GameObject* prefab = Resources::Instance().Load<GameObject>("Thing");
    ASSERT_NE(prefab, nullptr);
    // A loaded prefab is a template outside any scene, which is why Awake has not run on its
    // components; it runs on the copies.
    EXPECT_EQ(prefab->scene(), nullptr);
    EXPECT_EQ(prefab->GetComponent<PrefabProbe>()->awakeCalls, 0) << "a prefab never runs";

    GameObject* a = engine::Instantiate(prefab);
    // A second copy, for the last check: each copy has child objects of its own.
    GameObject* b = engine::Instantiate(prefab);
    ASSERT_NE(a, b);
    EXPECT_EQ(a->name, "Thing");
    EXPECT_EQ(a->tag, "Sphere");
    EXPECT_EQ(a->layer, 3);
    EXPECT_FLOAT_EQ(a->transform()->position().y, 2);
    auto* probe = a->GetComponent<PrefabProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->count, 7);
    EXPECT_FLOAT_EQ(probe->speed, 1.5f);
    EXPECT_EQ(probe->label, "hi");
    EXPECT_EQ(probe->offset, engine::Vector3(1, 0, -1));
    EXPECT_EQ(probe->shows, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->awakeCalls, 1);

    engine::Transform* inner = a->transform()->Find("Inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_FALSE(inner->gameObject()->activeSelf());
    EXPECT_FALSE(inner->gameObject()->GetComponent<PrefabProbe>()->enabled());
    // The child and its component were copied, but Awake has not run in the inactive object.
    EXPECT_EQ(inner->gameObject()->GetComponent<PrefabProbe>()->awakeCalls, 0);
    auto* other = a->transform()->Find("Other")->gameObject()->GetComponent<PrefabProbe>();
    // Empty here would mean that Awake ran before Other was attached to its parent, or before the
    // parent had its name.
    EXPECT_EQ(other->parentNameAtAwake, "Thing");
    EXPECT_NE(a->transform()->Find("Other"), b->transform()->Find("Other"));
}

TEST_F(PrefabTest, BadFieldsAndUnknownTypesAreLoggedAndTheRestLoads) {
    // Four faults in one file: an unregistered type, text where a number belongs, a key the
    // component does not describe, and a child that is not an object. Each may cost only itself,
    // so speed and Kid still have to arrive.
    Write("Bad.json", R"({"name": "Bad", "components": [
        {"type": "NoSuchThing"},
        {"type": "PrefabProbe", "count": "seven", "speed": 2, "bogus": 1}],
      "children": [{"name": "Kid"}, 42]})");
    GameObject* prefab = Resources::Instance().Load<GameObject>("Bad");
    ASSERT_NE(prefab, nullptr);
    auto* probe = prefab->GetComponent<PrefabProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->count, 0);
    EXPECT_FLOAT_EQ(probe->speed, 2);
    EXPECT_NE(prefab->transform()->Find("Kid"), nullptr);
    // The message gives the prefab's path and then the object's name; both are "Bad" here.
    EXPECT_TRUE(log().Contains("prefab Bad: Bad: unknown component type 'NoSuchThing'"));
    EXPECT_TRUE(log().Contains("prefab Bad: Bad: PrefabProbe: field 'count' has a bad value"));
    EXPECT_TRUE(log().Contains("unknown field 'bogus'"));
}

TEST_F(PrefabTest, MalformedOrMissingPrefabGivesNothingAndLogs) {
    Write("Broken.json", "{ not json");
    // Both failures return null, so the log is what tells a broken file from a missing one.
    EXPECT_EQ(Resources::Instance().Load<GameObject>("Broken"), nullptr);
    EXPECT_TRUE(log().Contains("prefab Broken: malformed JSON"));
    EXPECT_EQ(Resources::Instance().Load<GameObject>("Nowhere"), nullptr);
    EXPECT_TRUE(log().Contains("resource not found: Nowhere"));
}

TEST_F(PrefabTest, NestedPrefabIsClonedWithOverrides) {
    Write("Parts/Leaf.json",
          R"({"name": "Leaf", "components": [{"type": "PrefabProbe", "count": 1}]})");
    // The first child overrides the name and one field; the second overrides nothing and so keeps
    // the name Leaf.
    Write("Tree.json", R"({"name": "Tree", "children": [
        {"prefab": "Parts/Leaf", "name": "Left", "components": [{"type": "PrefabProbe", "count": 5}]},
        {"prefab": "Parts/Leaf"}]})");
    GameObject* tree = Resources::Instance().Load<GameObject>("Tree");
    ASSERT_NE(tree, nullptr);
    auto* left = tree->transform()->Find("Left");
    ASSERT_NE(left, nullptr);
    // One probe, not two: an entry of a type the nested prefab already has changes that component
    // instead of adding another.
    EXPECT_EQ(left->gameObject()->GetComponents<PrefabProbe>().size(), 1u);
    EXPECT_EQ(left->gameObject()->GetComponent<PrefabProbe>()->count, 5);
    // Still 1, so the override to 5 reached the copy alone and not the Leaf prefab both children
    // come from.
    EXPECT_EQ(tree->transform()->Find("Leaf")->gameObject()->GetComponent<PrefabProbe>()->count, 1);
}

TEST_F(PrefabTest, PathsThatLeaveTheAssetRootAreRefused) {
    testsupport::TempDir outside;
    std::ofstream(outside / "secret.txt") << "keep out";
    // The link's own path lies inside the root and only its target is outside, so a check of the
    // path's text alone would let it through.
    std::filesystem::create_symlink(outside / "secret.txt", root / "link.txt");
    Write("ok.txt", "fine");
    auto& res = Resources::Instance();
    // Shows that the root can be read, so the nulls below do not come from a wrong folder.
    EXPECT_NE(res.LoadText("ok"), nullptr);
    // In "a/../../secret" the first ".." cancels "a" and the second climbs above the root, so a
    // path can leave without starting with "..".
    for (const std::string bad : {"../secret", "/etc/passwd", "a/../../secret", "link"}) {
        // Otherwise the refusal logged for an earlier path would satisfy the check for this one.
        log().ClearCaptured();
        EXPECT_EQ(res.LoadText(bad), nullptr) << bad;
        EXPECT_TRUE(log().Contains("refused")) << bad;
    }
}

TEST_F(PrefabTest, LoadAllListsAFolderInPathOrder) {
    // Written with 4 before 2, so the order expected below cannot come from the order of creation.
    Write("Sphere/4.json", R"({"name": "4"})");
    Write("Sphere/2.json", R"({"name": "2"})");
    Write("Sphere/notes.txt", "not a prefab");
    auto all = Resources::Instance().LoadAll<GameObject>("Sphere");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->name, "2");
    EXPECT_EQ(all[1]->name, "4");
}

// An unloaded asset is read from its file again on the next load; unloading what the cache
// does not hold, or no longer holds, changes nothing.
TEST_F(PrefabTest, AnUnloadedAssetIsReadAgainAndUnknownOnesAreIgnored) {
    Write("note.txt", "first");
    auto& res = Resources::Instance();
    const engine::TextAsset* first = res.LoadText("note");
    ASSERT_NE(first, nullptr);
    Write("note.txt", "second");
    // The file already says "second", but the same pointer comes back because the cache answers
    // first.
    EXPECT_EQ(res.LoadText("note"), first) << "cached until unloaded";
    res.Unload(first);
    EXPECT_FALSE(res.IsLoaded<engine::TextAsset>("note"));
    res.Unload(first);
    // Shares the cached asset's path but is another object. It is tried with nothing cached under
    // that path and again after the reload, when going by the path would throw out the wrong
    // asset.
    engine::TextAsset stranger;
    stranger.path = "note";
    res.Unload(&stranger);
    res.Unload(nullptr);
    const engine::TextAsset* again = res.LoadText("note");
    ASSERT_NE(again, nullptr);
    // The text is compared, not the pointer, since the new asset may be placed at the old one's
    // address.
    EXPECT_EQ(again->text, "second");
    res.Unload(&stranger);
    EXPECT_TRUE(res.IsLoaded<engine::TextAsset>("note")) << "a look-alike is not the cached one";
}

}  // namespace

namespace {

// Empty on purpose: the two differ in their type alone, which is what the dynamic_cast below tells
// apart.
struct FirstOfAName : engine::ComponentOf<FirstOfAName> {};
struct SecondOfAName : engine::ComponentOf<SecondOfAName> {};

// Two classes that share a name (in different namespaces) must not silently replace each other.
TEST_F(PrefabTest, ASecondTypeUnderATakenNameIsAnErrorAndTheFirstIsKept) {
    engine::ComponentRegistry registry;
    EXPECT_TRUE(registry.Register<FirstOfAName>("Twin"));
    EXPECT_FALSE(registry.Register<SecondOfAName>("Twin"));
    ASSERT_NE(registry.Find("Twin"), nullptr);
    // Creates a component through the kept entry, which shows that its factory is still the first
    // type's and not just that the name is taken.
    EXPECT_NE(dynamic_cast<FirstOfAName*>(registry.Find("Twin")->create().get()), nullptr);

    const char* kError =
        "component type 'Twin' is registered twice; the first registration is kept";
    // The problem is stored as well as logged, so that ReportProblems can repeat it later.
    ASSERT_EQ(registry.problems().size(), 1u);
    auto errors = [&] {
        int n = 0;
        // Each comparison adds 0 or 1, so only lines with exactly this text at error level count.
        for (const engine::LogLine& line : log().Captured())
            n += line.level == engine::LogLevel::Error && line.text == kError;
        return n;
    };
    EXPECT_EQ(errors(), 1) << "logged at once when a runtime is there";
    // Registrations made before any runtime reach each runtime's log when its resources start.
    registry.ReportProblems(log());
    // One line from the refused Register and one from ReportProblems.
    EXPECT_EQ(errors(), 2);
}

}  // namespace
