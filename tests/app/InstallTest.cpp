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
using testsupport::Slurp;

namespace {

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
        ProgramRun::Of(prefix / "games/orbfuse",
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

    // The icon at each size a desktop may ask for.
    for (std::uint32_t n : {16u, 22u, 24u, 32u, 48u, 64u, 128u, 256u, 512u}) {
        const std::string size = std::to_string(n) + "x" + std::to_string(n);
        const std::string icon = Slurp(prefix / "share/icons/hicolor" / size / "apps/orbfuse.png");
        ASSERT_GT(icon.size(), 24u) << size;
        EXPECT_EQ(icon.substr(1, 3), "PNG");
        EXPECT_EQ(BigEndianAt(icon, 16), n);  // width and height in the header
        EXPECT_EQ(BigEndianAt(icon, 20), n);
    }
    EXPECT_FALSE(fs::exists(prefix / "share/orbfuse/assets/Icon/hicolor"))
        << "the menu's, not the game's";
}

// The manual page tells every option the program's --help tells, and the package's documents
// are in place.
TEST(InstallTest, TheManualPageTellsEveryOptionOfTheHelp) {
    testsupport::TempDir root;
    const fs::path prefix = root / "usr";
    const ProgramRun install = ProgramRun::Of(
        ORBFUSE_CMAKE, {"--install", ORBFUSE_BUILD_DIR, "--prefix", prefix.string()});
    ASSERT_EQ(install.status, 0) << install.out << install.err;
    const ProgramRun help = ProgramRun::Of(prefix / "games/orbfuse", {"--help"});
    ASSERT_EQ(help.status, 0);
    const ProgramRun page =
        ProgramRun::Of("/bin/gzip", {"-dc", (prefix / "share/man/man6/orbfuse.6.gz").string()});
    ASSERT_EQ(page.status, 0) << page.err;
    EXPECT_EQ(page.out.rfind(".TH ORBFUSE 6 ", 0), 0u);
    // Each option as the page spells it: a minus as \-.
    std::size_t options = 0;
    for (std::size_t at = help.out.find("\n  -"); at != std::string::npos;
         at = help.out.find("\n  -", at + 1)) {
        const std::size_t from = at + 3;
        std::string option = help.out.substr(from, help.out.find_first_of(" \n", from) - from);
        std::string roff;
        for (char c : option)
            roff += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(page.out.find(".B " + roff), std::string::npos) << option;
        ++options;
    }
    EXPECT_GE(options, 15u);
    EXPECT_NE(Slurp(prefix / "share/doc/orbfuse/copyright").find("License: Expat"),
              std::string::npos);
    const ProgramRun changelog = ProgramRun::Of(
        "/bin/gzip", {"-dc", (prefix / "share/doc/orbfuse/changelog.Debian.gz").string()});
    EXPECT_EQ(changelog.out.rfind("orbfuse (" ORBFUSE_VERSION "-", 0), 0u) << changelog.out;
}

}  // namespace
