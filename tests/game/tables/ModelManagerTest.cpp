/*
 * Checks how CSV tables become models found by table name and id. Some tests hand text straight to
 * ParseTable and inspect the container it returns. Others write files under DataTables in a
 * temporary asset root, load them with InitSystemData and query the manager, so the files and the
 * root must be in place before that call. In both, three head lines come first, cell 0 is a marker
 * and cell 1 is the id.
 */
#include "game/tables/ModelManager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/run/Single.h"
#include "game/tables/GetAwardModel.h"
#include "game/tables/LevelDataModel.h"
#include "game/tables/ModelBuilder.h"
#include "game/tables/PropDataModel.h"
#include "game/tables/ScoreDataModel.h"
#include "game/tables/SkinDataModel.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace {

using Tables::GetAwardModel;
using Tables::LevelDataModel;
using Tables::ModelManager;
using Tables::PropDataModel;
using Tables::ScoreDataModel;
using Tables::SkinDataModel;

// Three lines because the parser skips that many by position. The "#" in them is not what excludes
// them, as the case with four plain data lines shows.
const std::string kHead =
    "#,num,icon,mian,kuang,di\n#,int,string,string,string,string\n#,x,x,x,x,x\n";

// Lists ids in the order the container yields them, so the expected lists below check order as
// well as content.
std::vector<int> Ids(const ModelManager::ModelContainer& c) {
    std::vector<int> ids;
    for (auto& [id, model] : c.GetModels<SkinDataModel>())
        ids.push_back(id);
    return ids;
}

class ModelManagerTest : public testsupport::EngineTest {
protected:
    // An asset root of its own holding the given tables.
    void UseTables(const std::map<std::string, std::string>& tables) {
        // Map keys are table names without the extension. Binary mode keeps the line ends exactly
        // as the test wrote them, which matters on platforms that translate them.
        std::filesystem::create_directories(root_ / "DataTables");
        for (const auto& [name, text] : tables) {
            std::ofstream(root_ / "DataTables" / (name + ".csv"), std::ios::binary) << text;
        }
        engine::Resources::Instance().SetRoot(root_.path());
    }
    testsupport::TempDir root_;
};

// Trimming works on the row, before the comment test: " #,1" becomes "#,1" and is skipped, while
// "x#,1" starts with another character and stays. In "\t ,6,a,b,c,d " the outer white space goes
// but the leading comma stays, so the id is still in cell 1. The last row of the "lonely" case has
// no line end and must load all the same.
TEST_F(ModelManagerTest, RowsCommentsAndLineEnds) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> ids;
    } cases[] = {
        {"LF", kHead + ",1,a,b,c,d\n#,2,e,f,g,h\n,3,i,j,k,l\n", {1, 3}},
        {"CR LF", "h\r\nh\r\nh\r\n,1,a,b,c,d\r\n#,2,e,f,g,h\r\n,3,i,j,k,l\r\n", {1, 3}},
        {"blank then # is a comment", kHead + " #,1,a,b,c,d\n,2,a,b,c,d\n", {2}},
        {"# later in cell 0 is no comment", kHead + "x#,1,a,b,c,d\n", {1}},
        {"empty cell 0 is data", kHead + ",4,a,b,c,d\n", {4}},
        {"head lines are never data", ",1,a,b,c,d\n,2,a,b,c,d\n,3,a,b,c,d\n,4,a,b,c,d\n", {4}},
        {"first id wins", kHead + ",4,first,b,c,d\n,4,second,b,c,d\n", {4}},
        {"one cell, empty id, blank lines", kHead + "lonely\n,,a,b,c,d\n\n  \r\n,5,a,b,c,d", {5}},
        {"row trimmed as a whole", kHead + "\t ,6,a,b,c,d \r\n", {6}},
        {"ideographic space trimmed", kHead + "\xE3\x80\x80,7,a,b,c,d\xE3\x80\x80\n", {7}},
    };
    for (const Case& c : cases) {
        const auto container = ModelManager::ParseTable("SkinData", c.text);
        EXPECT_EQ(Ids(container), c.ids) << c.name;
    }
    // The checks from here on pick cases by index (0, 6 and 8), so a case added or moved above
    // must keep those positions or the indexes must change with it.
    const auto skins = ModelManager::ParseTable("SkinData", cases[0].text);
    const SkinDataModel* one = skins.GetModel<SkinDataModel>(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->num(), 1);
    EXPECT_EQ(one->icon(), "a");
    EXPECT_EQ(one->mian(), "b");
    EXPECT_EQ(one->kuang(), "c");
    EXPECT_EQ(one->di(), "d");
    // The id alone cannot tell which of two rows with id 4 was kept, so the icon is compared too.
    EXPECT_EQ(
        ModelManager::ParseTable("SkinData", cases[6].text).GetModel<SkinDataModel>(4)->icon(),
        "first");
    // A trailing space left on the row would show up here as "d ".
    EXPECT_EQ(ModelManager::ParseTable("SkinData", cases[8].text).GetModel<SkinDataModel>(6)->di(),
              "d");
}

// What goes is the two characters slash and n, not a line feed. "Skin/new" loses "/n" and becomes
// "Skinew", and "/n8" becomes "8". The slash ending "c/" has a comma after it, so it stays.
TEST_F(ModelManagerTest, SlashNIsDeletedEverywhere) {
    const auto skins = ModelManager::ParseTable("SkinData", kHead + ",1,Skin/new,a//nb,c/,/n8\n");
    const SkinDataModel* skin = skins.GetModel<SkinDataModel>(1);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->icon(), "Skinew");
    EXPECT_EQ(skin->mian(), "a/b");  // one pass: "//n" leaves one slash
    EXPECT_EQ(skin->kuang(), "c/");
    EXPECT_EQ(skin->di(), "8");
}

// Rows the models cannot read are skipped, each with one line naming the table and line.
TEST_F(ModelManagerTest, MalformedRowsAreSkippedWithALogLine) {
    // Line numbers in the messages start at 1 and include the head lines, while columns count from
    // 0, so "many" in the third cell is column 2. 99999999999 does not fit a 32-bit id. The good
    // last row shows that parsing goes on after the bad ones.
    const std::string text =
        "h\nh\nh\n"
        ",1,5\n"            // line 4: good
        ",x,5\n"            // line 5: id not a number
        ",2,many\n"         // line 6: integer column not a number
        ",3\n"              // line 7: too few cells
        ",99999999999,1\n"  // line 8: id out of range
        ",4,8\n";
    log().ClearCaptured();
    const auto levels = ModelManager::ParseTable("LevelData", text);
    std::vector<int> ids;
    for (auto& [id, model] : levels.GetModels<LevelDataModel>())
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<int>{1, 4}));
    EXPECT_TRUE(log().Contains("data table LevelData line 5: id \"x\""));
    EXPECT_TRUE(log().Contains("data table LevelData line 6: column 2 \"many\""));
    EXPECT_TRUE(log().Contains("data table LevelData line 7: column 2 is missing"));
    EXPECT_TRUE(log().Contains("data table LevelData line 8:"));
    // Four bad rows, four messages: the exact count shows that the good rows log nothing and no
    // bad row logs twice. It relies on the log having been cleared before the parse.
    EXPECT_EQ(log().Captured().size(), 4u);
}

// A table no model kind is made for still loads its rows' ids, each without a model.
TEST_F(ModelManagerTest, ATableWithoutAModelKindKeepsItsIds) {
    // Id 8 is commented out, x is no number and the second 7 is a duplicate, which leaves 7 and 9.
    // The row ",9" has no cells after its id and still counts, as there is no model to fill.
    UseTables({{"Extra", "h\nh\nh\n,7,a\n#,8,b\n,x,c\n,9\n,7,again\n"}});
    ModelManager& models = engine::Single<ModelManager>::Create();
    models.InitSystemData("Extra");
    EXPECT_EQ(models.Count("extra"), 2);
    const auto all = models.getModels<SkinDataModel>("Extra");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], (std::pair<int, SkinDataModel*>{7, nullptr}));
    EXPECT_EQ(all[1], (std::pair<int, SkinDataModel*>{9, nullptr}));
    // A null here does not mean that the id is absent. Count or getModels is needed to tell an id
    // without a model from one that is not in the table.
    EXPECT_EQ(models.getModel<SkinDataModel>("Extra", 7), nullptr);
    EXPECT_TRUE(log().Contains("data table Extra line 6: id \"x\""));
}

TEST_F(ModelManagerTest, LookupsByAnyCaseKindAndGroups) {
    UseTables({{"SkinData", kHead + ",1,a,b,c,d\n,5,e,f,g,h\n"}});
    ModelManager& models = engine::Single<ModelManager>::Create();
    models.InitSystemData("SkinData");
    EXPECT_NE(models.getModel<SkinDataModel>("skindata", 1), nullptr);
    EXPECT_NE(models.getModel<SkinDataModel>("SKINDATA", 5), nullptr);
    EXPECT_EQ(models.getModel<SkinDataModel>("SkinData", 2), nullptr);
    EXPECT_EQ(models.getModel<PropDataModel>("SkinData", 1), nullptr);  // another kind
    EXPECT_EQ(models.getModel<SkinDataModel>("PropData", 1), nullptr);  // never loaded
    // The two lookups differ for a table that was never loaded: getModel returns null, but
    // getModels throws.
    EXPECT_THROW(models.getModels<PropDataModel>("PropData"), std::out_of_range);
    // Asking for the wrong kind keeps the ids and gives null for each model, so callers of
    // getModels must check the pointer before using it.
    const auto asProps = models.getModels<PropDataModel>("skinData");
    ASSERT_EQ(asProps.size(), 2u);
    EXPECT_EQ(asProps[1].first, 5);
    EXPECT_EQ(asProps[1].second, nullptr);

    // "|" separates groups and ";" separates ids within one. Ids keep their written order, so
    // "5;1" gives 5 before 1. Unknown ids are dropped but their group stays: in "1;2|5" the 2
    // vanishes, and "3|2" yields two empty groups.
    struct GroupCase {
        const char* ids;
        std::vector<std::vector<int>> groups;
    } cases[] = {
        {"1;2|5", {{1}, {5}}},
        {"5;1", {{5, 1}}},
        {"3|2", {{}, {}}},
    };
    for (const GroupCase& c : cases) {
        std::vector<std::vector<int>> got;
        for (const auto& group : models.getModelList<SkinDataModel>("SkinData", c.ids)) {
            auto& g = got.emplace_back();
            // The models are used without a null check, which holds because unknown ids are left
            // out of a group instead of being entered as null.
            for (const SkinDataModel* m : group)
                g.push_back(m->num());
        }
        EXPECT_EQ(got, c.groups) << c.ids;
    }
    // Every piece must be a decimal id; an empty piece is no id either.
    for (const char* bad : {"1;b", "1;;5", "3|", "|1", "", "0x1", "1.0"})
        EXPECT_THROW(models.getModelList<SkinDataModel>("SkinData", bad), std::invalid_argument)
            << '"' << bad << '"';
}

// A table whose file is absent is still registered: Find succeeds, Count is 0 and getModels
// returns an empty list, where a table never loaded makes getModels throw. LevelData shows that
// the absent files do not hold up the one that exists.
TEST_F(ModelManagerTest, MissingTableIsEmptyAndStartUpGoesOn) {
    UseTables({{"LevelData", "h\nh\nh\n,1,5\n"}});
    ModelManager& models = engine::Single<ModelManager>::Create();
    models.InitSystemData();
    EXPECT_EQ(models.Count("LevelData"), 1);
    for (const char* name : {"GetAward", "PropData", "ScoreData", "SkinData"}) {
        EXPECT_NE(models.Find(name), nullptr) << name;
        EXPECT_EQ(models.Count(name), 0) << name;
        EXPECT_TRUE(models.getModels<GetAwardModel>(name).empty());
        EXPECT_TRUE(log().Contains("data table " + std::string(name) + ": resource DataTables/" +
                                   name + " not found, the table is empty"));
    }
}

// A reload replaces the table as a whole and does not merge: 512 is gone once the file holds only
// 1024. The file must be rewritten and the root set again before InitSystemData, or the cached
// text would be parsed once more.
TEST_F(ModelManagerTest, ReloadingOneTableReplacesIt) {
    UseTables({{"GetAward", "h\nh\nh\n,512,10\n"}});
    ModelManager& models = engine::Single<ModelManager>::Create();
    models.InitSystemData();
    ASSERT_NE(models.getModel<GetAwardModel>("GetAward", 512), nullptr);
    EXPECT_EQ(models.getModel<GetAwardModel>("GetAward", 512)->coin(), 10);
    std::ofstream(root_ / "DataTables" / "GetAward.csv", std::ios::binary) << "h\nh\nh\n,1024,30\n";
    engine::Resources::Instance().SetRoot(root_.path());  // drops the cached text
    models.InitSystemData("GetAward");
    EXPECT_EQ(models.getModel<GetAwardModel>("GetAward", 512), nullptr);
    EXPECT_EQ(models.getModel<GetAwardModel>("GetAward", 1024)->coin(), 30);
}

// The builder compares names by exact case, unlike the manager's lookups. The cast proves the kind
// of the result, not just that there is one. A row with an empty id gives null and does not throw.
TEST(ModelBuilder, BuildsOnlyKnownTablesByExactName) {
    const std::vector<std::string> cells{"", "2", "4"};
    EXPECT_NE(dynamic_cast<ScoreDataModel*>(
                  Tables::ModelBuilder::BuildSystemModel("ScoreData", cells).get()),
              nullptr);
    EXPECT_EQ(Tables::ModelBuilder::BuildSystemModel("scoredata", cells), nullptr);
    EXPECT_EQ(Tables::ModelBuilder::BuildSystemModel("ScoreData", {"", "", "4"}), nullptr);
    EXPECT_EQ(Tables::ModelBuilder::BuildUserModel("ScoreData", "2,4"), nullptr);
}

}  // namespace
