// The program as an installation lays it out (what `cmake --install` and the Debian package put
// in place): it finds its assets from where it stands, and a desktop menu finds it and its icon.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using testsupport::ProgramRun;

namespace {

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::uint32_t BigEndianAt(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return v;
}

TEST(InstallTest, TheInstalledProgramRunsWithItsAssetsAndHasAMenuEntryWithAnIcon) {
    testsupport::TempDir root;
    const fs::path prefix = root / "usr";
    const ProgramRun install = ProgramRun::Of(
        ORBFUSE_CMAKE, {"--install", ORBFUSE_BUILD_DIR, "--prefix", prefix.string()});
    ASSERT_EQ(install.status, 0) << install.out << install.err;

    // Started from elsewhere, with nothing pointing it at the build's assets.
    testsupport::TempDir data, elsewhere;
    ProgramRun::Setup setup;
    setup.workDir = elsewhere.path();
    setup.env["ORBFUSE_ASSETS"] = "";
    const fs::path summary = data / "run.json";
    const ProgramRun run =
        ProgramRun::Of(prefix / "bin/orbfuse",
                       {"--headless", "--bot", "--seed", "1", "--frames", "120", "--data-dir",
                        data.path().string(), "--summary", summary.string()},
                       setup);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(Slurp(summary).find("\"drops\": "), std::string::npos);
    EXPECT_TRUE(fs::is_directory(prefix / "share/orbfuse/assets/DataTables"));
    EXPECT_FALSE(fs::exists(prefix / "share/orbfuse/assets/Art")) << "build-time descriptions";

    const std::string desktop = Slurp(prefix / "share/applications/orbfuse.desktop");
    for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nName=Orb Fuse\n",
                             "\nExec=orbfuse\n", "\nIcon=orbfuse\n", "\nCategories=Game;"})
        EXPECT_NE(desktop.find(line), std::string::npos) << line;

    const std::string icon = Slurp(prefix / "share/icons/hicolor/256x256/apps/orbfuse.png");
    ASSERT_GT(icon.size(), 24u);
    EXPECT_EQ(icon.substr(1, 3), "PNG");
    EXPECT_EQ(BigEndianAt(icon, 16), 256u);  // width and height in the header
    EXPECT_EQ(BigEndianAt(icon, 20), 256u);
}

}  // namespace
