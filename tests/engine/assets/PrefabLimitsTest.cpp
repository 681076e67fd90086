// Prefabs that would build without bound (nested ever deeper, or fanned out through nested
// prefabs into millions of objects) are refused whole, with one log line, before they exhaust
// the stack or the memory; anything up to the limits loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "engine/assets/Resources.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Prefab;
using engine::Resources;

class PrefabLimitsTest : public testsupport::EngineTest {
protected:
    PrefabLimitsTest() { Resources::Instance().SetRoot(root.path()); }

    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root / (name + ".json"), std::ios::binary) << text;
    }

    // An object with a chain of children under it, levels in all; the last one holds leaf.
    static std::string Nest(int levels, const std::string& leaf = R"({"name": "leaf"})") {
        std::string text;
        for (int i = 1; i < levels; ++i)
            text += R"({"name": "n)" + std::to_string(i) + R"(", "children": [)";
        text += leaf;
        for (int i = 1; i < levels; ++i)
            text += "]}";
        return text;
    }

    // Loads and tells how many lines said it was refused.
    Prefab* Load(const std::string& name) {
        log().ClearCaptured();
        Prefab* p = Resources::Instance().LoadPrefab(name);
        refusals = std::count_if(
            log().Captured().begin(), log().Captured().end(),
            [](const engine::LogLine& l) { return l.text.find("refused") != std::string::npos; });
        return p;
    }

    static bool Refused(const Prefab* p) { return !p || !p->root(); }

    testsupport::TempDir root;
    long refusals = 0;
};

TEST_F(PrefabLimitsTest, AFileNestedTooDeepIsRefused) {
    const struct {
        int levels;
        bool loads;
    } cases[] = {{Prefab::kMaxDepth, true}, {Prefab::kMaxDepth + 1, false}, {50000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levels);
        const std::string name = "Deep" + std::to_string(c.levels);
        Write(name, Nest(c.levels));
        Prefab* p = Load(name);
        if (c.loads) {
            ASSERT_FALSE(Refused(p));
            EXPECT_EQ(p->height(), c.levels);
            EXPECT_EQ(p->objectCount(), static_cast<std::size_t>(c.levels));
            EXPECT_EQ(refusals, 0);
        } else {
            EXPECT_TRUE(Refused(p));
            EXPECT_EQ(refusals, 1);
            EXPECT_TRUE(log().Contains("nested more than 64 levels deep; refused"));
        }
    }
}

TEST_F(PrefabLimitsTest, NestedPrefabsCountTowardsTheDepth) {
    // A chain of files, each holding the next as a child: one level per file.
    const auto chain = [this](const std::string& stem, int files) {
        Write(stem + std::to_string(files - 1), R"({"name": "end"})");
        for (int i = files - 2; i >= 0; --i)
            Write(stem + std::to_string(i),
                  R"({"children": [{"prefab": ")" + stem + std::to_string(i + 1) + R"("}]})");
        return stem + "0";
    };
    ASSERT_FALSE(Refused(Load(chain("Fits", Prefab::kMaxDepth))));
    EXPECT_EQ(refusals, 0);
    EXPECT_TRUE(Refused(Load(chain("Over", Prefab::kMaxDepth + 1))));
    EXPECT_EQ(refusals, 1) << "one line for the whole chain";

    // A prefab loaded once on its own counts as deep as it is when nested later.
    Write("Tall", Nest(40));
    ASSERT_FALSE(Refused(Load("Tall")));
    Write("Holder", Nest(30, R"({"prefab": "Tall"})"));
    EXPECT_TRUE(Refused(Load("Holder")));
    EXPECT_EQ(refusals, 1);
    Write("Holder2", Nest(25, R"({"prefab": "Tall"})"));
    EXPECT_FALSE(Refused(Load("Holder2")));
}

TEST_F(PrefabLimitsTest, AChainOfFilesEachNestingTheNextAtItsRootIsRefused) {
    // The tree stays one object high, but every file adds to the chain being loaded.
    const int files = 5000;
    for (int i = 0; i < files; ++i)
        Write("Link" + std::to_string(i), R"({"prefab": "Link)" + std::to_string(i + 1) + R"("})");
    EXPECT_TRUE(Refused(Load("Link0")));
    EXPECT_EQ(refusals, 1);
    EXPECT_TRUE(log().Contains("prefabs nested in one another"));
}

TEST_F(PrefabLimitsTest, AFanOutThroughNestedPrefabsIsRefusedBeforeItGrows) {
    // Level k holds eight copies of level k + 1: 8^11 objects at the top, were it built.
    const auto fan = [this](const std::string& stem, int levels) {
        Write(stem + std::to_string(levels - 1), R"({"name": "leaf"})");
        for (int k = levels - 2; k >= 0; --k) {
            std::string kids;
            for (int i = 0; i < 8; ++i)
                kids += std::string(i ? ", " : "") + R"({"prefab": ")" + stem +
                        std::to_string(k + 1) + R"("})";
            Write(stem + std::to_string(k), R"({"children": [)" + kids + "]}");
        }
        return stem + "0";
    };
    Prefab* small = Load(fan("Small", 4));
    ASSERT_FALSE(Refused(small));
    EXPECT_EQ(small->objectCount(), 1u + 8 + 64 + 512);
    EXPECT_EQ(refusals, 0);

    EXPECT_TRUE(Refused(Load(fan("Huge", 12))));
    EXPECT_EQ(refusals, 1);
    EXPECT_TRUE(log().Contains("more than 20000 objects; refused"));
}

TEST_F(PrefabLimitsTest, ATextAssetLargerThanTheLimitIsNotLoaded) {
    std::ofstream(root / "Big.txt", std::ios::binary)
        << std::string(Resources::kMaxTextBytes + 1, 'x');
    std::ofstream(root / "Full.txt", std::ios::binary)
        << std::string(Resources::kMaxTextBytes, 'x');
    EXPECT_EQ(Resources::Instance().LoadText("Big"), nullptr);
    EXPECT_TRUE(log().Contains("is larger than 2 MiB; not loaded"));
    ASSERT_NE(Resources::Instance().LoadText("Full"), nullptr);
    EXPECT_EQ(Resources::Instance().LoadText("Full")->text.size(), Resources::kMaxTextBytes);
}

}  // namespace
