// A game whose spheres, tray (with its top-sphere holder) or interface cannot be loaded would
// drop saved spheres from the board for good or stall: such a start is one line and exit status
// 1, before the player's data is read or written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Function.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using testsupport::ProgramRun;
using testsupport::Slurp;

namespace {

void Put(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

TEST(RequiredAssetsTest, AStartWithoutAUsableSphereTrayOrInterfaceIsRefused) {
    const fs::path shipped = ORBFUSE_TEST_ASSETS;
    const struct {
        const char* name;
        const char* file;  // the asset spoilt, and the resource the line names
        const char* resource;
        engine::Function<void(const fs::path&)> spoil;
    } cases[] = {
        {"missing", "Sphere/2.json", "Sphere/2", [](const fs::path& f) { fs::remove(f); }},
        {"empty", "Sphere/2.json", "Sphere/2", [](const fs::path& f) { Put(f, ""); }},
        {"not JSON", "Sphere/64.json", "Sphere/64",
         [](const fs::path& f) { Put(f, "{\"name\":"); }},
        {"another number's sphere", "Sphere/4096.json", "Sphere/4096",
         [&](const fs::path& f) {
             fs::copy_file(shipped / "Sphere/2048.json", f, fs::copy_options::overwrite_existing);
         }},
        {"truncated interface", "UI/Canvas.json", "UI/Canvas",
         [](const fs::path& f) { Put(f, Slurp(f).substr(0, Slurp(f).size() / 2)); }},
        {"tray missing", "Ground/Level.json", "Ground/Level",
         [](const fs::path& f) { fs::remove(f); }},
        // Without it, the first two 2048 would freeze the board and the hints for good.
        {"tray without its top-sphere holder", "Ground/Level.json", "Ground/Level",
         [](const fs::path& f) {
             std::string text = Slurp(f);
             const std::string holder =
                 R"({"name": "4096Pos", "components": [{"type": "MaxFusePos"}]},)";
             ASSERT_NE(text.find(holder), std::string::npos);
             Put(f, text.replace(text.find(holder), holder.size(), ""));
         }},
    };
    const std::string profile =
        R"({"gameScene":[{"name":2,"pos":"-1,-2,0"},{"name":64,"pos":"0,-2,0"}],"coinNum":40})";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir assets, data;
        fs::copy(shipped, assets.path(), fs::copy_options::recursive);
        c.spoil(assets / c.file);
        Put(data / "player_data", profile);
        const ProgramRun run = ProgramRun::Of(
            ORBFUSE_BINARY, {"--headless", "--frames", "600", "--assets", assets.path().string(),
                             "--data-dir", data.path().string()});
        EXPECT_EQ(run.status, 1);
        ASSERT_EQ(run.errLines().size(), 1u) << run.err;
        EXPECT_NE(run.err.find(std::string(c.resource) + " "), std::string::npos) << run.err;
        EXPECT_EQ(Slurp(data / "player_data"), profile);
        EXPECT_EQ(std::distance(fs::directory_iterator(data.path()), fs::directory_iterator()), 1);
    }
    // The shipped assets start.
    testsupport::TempDir data;
    Put(data / "player_data", profile);
    EXPECT_EQ(
        ProgramRun::Of(ORBFUSE_BINARY, {"--headless", "--frames", "2", "--assets",
                                        ORBFUSE_TEST_ASSETS, "--data-dir", data.path().string()})
            .status,
        0);
}

}  // namespace
