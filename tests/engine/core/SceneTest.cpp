/*
 * Runs scene objects through whole frames and compares the order of their life-cycle calls with an
 * expected journal. Recorder components write "id:event" entries into a vector owned by the
 * fixture, which they reach through a global pointer. Several tests clear the journal after
 * set-up, so that only the calls under study are compared. Others check lookup by path and by
 * name, poses under reparenting, the order of Euler rotations, the fixed-step rate and the
 * lifetime of per-runtime instances.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Component;
using engine::GameObject;

// Points at the running fixture's journal and is null otherwise, in which case Note drops the
// entry.
std::vector<std::string>* gJournal = nullptr;

struct Recorder : engine::ComponentOf<Recorder> {
    std::string id = "r";
    void Note(const std::string& what) {
        if (gJournal)
            gJournal->push_back(id + ":" + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

class SceneTest : public testsupport::EngineTest {
protected:
    SceneTest() { gJournal = &journal; }
    // Runs before the journal member and the EngineTest base are destroyed, so a component called
    // during the base's teardown finds null and not a dead vector.
    ~SceneTest() override { gJournal = nullptr; }
    std::vector<std::string> journal;
};

// Holds on to another object and reads it while going away.
struct Neighbour : engine::ComponentOf<Neighbour> {
    // A plain pointer that keeps nothing alive: reading it in OnDisable relies on the scene
    // freeing no object until all those destroyed in the frame have had their calls.
    GameObject* other = nullptr;
    void OnDisable() override {
        if (gJournal && other)
            gJournal->push_back("saw " + other->name);
    }
};

TEST_F(SceneTest, ObjectsDestroyedInOneFrameAllGoAwayBeforeAnyIsFreed) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Recorder>()->id = "a";
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(a->transform());
    child->AddComponent<Recorder>()->id = "child";
    GameObject* b = GameObject::Create("b");
    b->AddComponent<Recorder>()->id = "b";
    b->AddComponent<Neighbour>()->other = a;
    journal.clear();
    engine::Destroy(child);  // queued on its own, then with its parent
    engine::Destroy(a);
    engine::Destroy(b);
    const std::size_t before = runtime().scene().objectCount();
    StepFrames(1);
    // The parent comes before its child although the child was queued first, and the child is
    // called only once. Each OnDisable precedes the first OnDestroy, and "saw a" shows b reading
    // a's name after a was disabled. No Start or Update appears, as the objects were destroyed
    // before their first frame.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a:OnDisable", "child:OnDisable", "b:OnDisable", "saw a",
                                        "a:OnDestroy", "child:OnDestroy", "b:OnDestroy"}));
    // The count was taken after the Destroy calls and still included the queued objects, so it now
    // falls by a, child and b; queuing the child twice must not subtract it twice.
    EXPECT_EQ(runtime().scene().objectCount(), before - 3);
}

TEST_F(SceneTest, AwakeAtOnceStartBeforeFirstFrameThenUpdates) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    journal.clear();
    StepFrames(1);
    // Only the two ends of the journal are checked, because a FixedUpdate may or may not fall
    // between Start and Update in a single frame.
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal.front(), "r:Start");
    EXPECT_EQ(journal.back(), "r:Update");
}

TEST_F(SceneTest, InactiveObjectWakesOnFirstActivation) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    child->AddComponent<Recorder>();
    // The child's own flag is still on, but its inactive parent holds back even Awake:
    // activeInHierarchy takes the ancestors into account, activeSelf does not.
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    journal.clear();
    parent->SetActive(false);
    // Awake belongs to the first activation only, so switching off again brings just OnDisable and
    // no OnDestroy.
    EXPECT_EQ(journal, (std::vector<std::string>{"r:OnDisable"}));
    journal.clear();
    StepFrames(1);
    EXPECT_TRUE(journal.empty()) << "an inactive object gets no updates";
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* go = GameObject::Create("doomed");
    GameObject* child = GameObject::Create("kid");
    child->transform()->SetParent(go->transform());
    go->AddComponent<Recorder>();
    StepFrames(1);
    journal.clear();
    engine::Destroy(go);
    // The whole subtree is marked at once, while the calls and the freeing wait for the frame.
    // That is why go and child may still be read here.
    EXPECT_TRUE(go->destroyed());
    EXPECT_TRUE(child->destroyed());
    EXPECT_TRUE(journal.empty());
    const auto before = runtime().scene().objectCount();
    StepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"r:OnDisable", "r:OnDestroy"}));
    // Two objects go, doomed and kid; kid has no Recorder and so leaves no trace in the journal.
    EXPECT_EQ(runtime().scene().objectCount(), before - 2);
}

// What goes together hears its last calls before any of it is freed: an object letting go of
// another from OnDisable (an event system releasing a held button as the scene goes) reached
// freed memory. A child destroyed with its parent still hears each call once.
TEST_F(SceneTest, ObjectsDestroyedTogetherMayReachEachOtherUntilAllAreCalled) {
    struct Holder : engine::ComponentOf<Holder> {
        Recorder* held = nullptr;
        void OnDisable() override {
            if (held)
                held->Note("let go");
        }
    };
    GameObject* button = GameObject::Create("button");
    button->AddComponent<Recorder>()->id = "button";
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(button->transform());
    child->AddComponent<Recorder>()->id = "child";
    GameObject* events = GameObject::Create("events");
    events->AddComponent<Holder>()->held = button->GetComponent<Recorder>();
    StepFrames(1);
    journal.clear();
    engine::Destroy(child);
    engine::Destroy(button);
    engine::Destroy(events);
    StepFrames(1);
    // events is disabled last and calls into button's Recorder, which has already had its own
    // OnDisable. The entry "button:let go" must land before the first OnDestroy; if button were
    // freed right after its own calls, held would dangle.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"button:OnDisable", "child:OnDisable", "button:let go",
                                        "button:OnDestroy", "child:OnDestroy"}));
}

TEST_F(SceneTest, FindWalksChildNamesBySlashPath) {
    GameObject* root = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("Panel");
    GameObject* button = GameObject::Create("Button");
    panel->transform()->SetParent(root->transform());
    button->transform()->SetParent(panel->transform());
    struct Case {
        const char* path;
        GameObject* expected;
    };
    // Each path segment must name a direct child of the level reached so far, so "Button" alone
    // fails from the root. An empty segment, whether leading, trailing or doubled, matches
    // nothing.
    const Case cases[] = {
        {"Panel", panel},
        {"Panel/Button", button},
        {"Panel/Missing", nullptr},
        {"Button", nullptr},
        {"", nullptr},
        {"Panel/", nullptr},
        {"/Panel", nullptr},
        {"Panel//Button", nullptr},
    };
    for (const auto& c : cases) {
        engine::Transform* t = root->transform()->Find(c.path);
        EXPECT_EQ(t ? t->gameObject() : nullptr, c.expected) << "path '" << c.path << "'";
    }
    EXPECT_EQ(runtime().scene().Find("Canvas/Panel/Button"), button);
    // Unlike the transform's lookup, the scene's finds a bare name below the top level too.
    EXPECT_EQ(runtime().scene().Find("Button"), button);
}

TEST_F(SceneTest, FindDeepTakesTheFirstOfTheNameDepthFirstInactiveIncluded) {
    // Root
    //   A (inactive)
    //     Target          <- first in hierarchy order
    //   Target
    //   B
    //     C
    //       Leaf
    auto make = [](const char* name, GameObject* parent) {
        GameObject* go = GameObject::Create(name);
        if (parent)
            go->transform()->SetParent(parent->transform());
        return go;
    };
    GameObject* root = make("Root", nullptr);
    GameObject* a = make("A", root);
    GameObject* deepTarget = make("Target", a);
    make("Target", root);
    GameObject* leaf = make("Leaf", make("C", make("B", root)));
    a->SetActive(false);
    struct Case {
        const char* name;
        GameObject* expected;
    };
    // The search finishes A's subtree before it reaches Root's next child, so the deeper Target
    // wins over the shallower one. Root itself is not a candidate, hence null for its own name.
    const Case cases[] = {
        {"Target", deepTarget}, {"Leaf", leaf}, {"A", a},
        {"Root", nullptr},      {"", nullptr},  {"Missing", nullptr},
    };
    for (const auto& c : cases) {
        engine::Transform* t = root->transform()->FindDeep(c.name);
        EXPECT_EQ(t ? t->gameObject() : nullptr, c.expected) << "name '" << c.name << "'";
    }
}

TEST_F(SceneTest, ReparentingKeepsWorldPoseOrLocalValues) {
    GameObject* a = GameObject::Create("a");
    a->transform()->SetPosition({1, 2, 3});
    a->transform()->SetLocalScale({2, 2, 2});
    GameObject* b = GameObject::Create("b");
    b->transform()->SetPosition({5, 5, 5});
    b->transform()->SetParent(a->transform(), true);
    EXPECT_NEAR(b->transform()->position().x, 5, 1e-5);
    // The world position stays at 5, so the local value becomes (5 - 1) / 2 = 2 under a parent at
    // x = 1 with scale 2.
    EXPECT_NEAR(b->transform()->localPosition().x, 2, 1e-5);
    GameObject* c = GameObject::Create("c");
    c->transform()->SetLocalPosition({1, 0, 0});
    c->transform()->SetParent(a->transform(), false);
    // Here the local 1 is kept instead, and the world position follows from the parent: 1 + 2 * 1
    // = 3.
    EXPECT_NEAR(c->transform()->position().x, 3, 1e-5);
    c->transform()->SetAsFirstSibling();
    EXPECT_EQ(a->transform()->GetChild(0), c->transform());
    c->transform()->SetAsLastSibling();
    EXPECT_EQ(a->transform()->GetChild(1), c->transform());
}

TEST(EulerAngles, AppliedZThenXThenY) {
    // The order shows in the result: with x applied first, +x would stay where it is and z would
    // then turn it into +y, not +z.
    const engine::Quaternion q = engine::QuaternionFromEuler({90, 0, 90});
    // z first turns +x into +y; x then turns +y into +z.
    const engine::Vector3 v = q * engine::Vector3(1, 0, 0);
    EXPECT_NEAR(v.x, 0, 1e-5);
    EXPECT_NEAR(v.y, 0, 1e-5);
    EXPECT_NEAR(v.z, 1, 1e-5);
    for (const engine::Vector3 e :
         {engine::Vector3(10, 20, 30), engine::Vector3(0, 270, 45), engine::Vector3(300, 10, 0)}) {
        const engine::Vector3 back = engine::EulerFromQuaternion(engine::QuaternionFromEuler(e));
        const engine::Quaternion a = engine::QuaternionFromEuler(e);
        const engine::Quaternion b = engine::QuaternionFromEuler(back);
        // Different angles can describe one rotation, so the quaternions are compared, not the
        // triples. q and -q are the same rotation as well, hence the absolute value: a dot product
        // of 1 or -1 between unit quaternions means they agree.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5) << e.x << "," << e.y << "," << e.z;
    }
}

TEST_F(SceneTest, FixedStepsRunAtFiftyHertzOfGameTime) {
    GameObject::Create("a")->AddComponent<Recorder>();
    StepFrames(60);
    const auto fixed = std::count(journal.begin(), journal.end(), "r:FixedUpdate");
    // Sixty frames make one second of game time, so fixed steps come every 0.02 s and at least ten
    // of the frames run none.
    EXPECT_EQ(fixed, 50);
    EXPECT_NEAR(runtime().time().time, 1.0, 1e-4);
}

TEST_F(SceneTest, SingleInstancesAreFreshPerRuntime) {
    struct Counter {
        int n = 0;
    };
    runtime().Get<Counter>().n = 5;
    // Get returns a reference to one kept instance, so the 5 written through the first call is
    // seen by the second; after Restart a new instance starts from 0.
    EXPECT_EQ(runtime().Get<Counter>().n, 5);
    Restart();
    EXPECT_EQ(runtime().Get<Counter>().n, 0);
}

}  // namespace
