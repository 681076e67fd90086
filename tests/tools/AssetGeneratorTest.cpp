// The generator itself: the same descriptions give the same bytes, bad descriptions stop it
// with a message naming the file, and the background loop joins up without a seam.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TempDir.h"
#include "tools/assetgen/Synth.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = ORBFUSE_TEST_ASSETS;
const fs::path kArt = ORBFUSE_ART_DIR;
const fs::path kGenerator = ORBFUSE_ASSETGEN;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct GeneratorRun {
    int status;
    std::string output;
};
// Runs the generator through the shell with stdout and stderr sent to one log beside the out
// folder, so out's parent must already exist. The log stays outside out, where a walk over the
// results won't meet it.
GeneratorRun Generate(const fs::path& art, const fs::path& out) {
    const fs::path log = out.parent_path() / "assetgen.log";
    const std::string cmd = "'" + kGenerator.string() + "' --art '" + art.string() + "' --out '" +
                            out.string() + "' > '" + log.string() + "' 2>&1";
    const int raw = std::system(cmd.c_str());
    // system returns a wait status, not an exit code; if the shell did not exit normally the
    // result is -1, which matches neither the 0 nor the 1 the tests expect.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadAll(log)};
}

TEST(AssetGenerator, SameDescriptionsGiveTheSameFilesAsTheBuild) {
    testsupport::TempDir dir;
    const GeneratorRun run = Generate(kArt, dir / "out");
    ASSERT_EQ(run.status, 0) << run.output;
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir / "out")) {
        if (!e.is_regular_file())
            continue;
        const fs::path rel = e.path().lexically_relative(dir / "out");
        SCOPED_TRACE(rel.string());
        ASSERT_TRUE(fs::exists(kAssets / rel)) << "the build's tree lacks it";
        // Compared with == inside EXPECT_TRUE so that a mismatch doesn't print whole binary files.
        EXPECT_TRUE(ReadAll(e.path()) == ReadAll(kAssets / rel)) << "differs from the build's copy";
        ++files;
    }
    // An empty output folder would pass the loop above without comparing anything.
    EXPECT_GT(files, 90);
}

TEST(AssetGenerator, BadDescriptionStopsItNamingFileAndProblem) {
    // Each case swaps the first occurrence of from for to in one description file; the last turns
    // a brace into a bracket, so the pairs no longer match and the JSON doesn't parse.
    const struct {
        const char* file;
        std::string from, to;
        const char* says;
    } cases[] = {
        {"Spheres.json", "\"#FF8FB8\"", "\"pink\"", "not a colour"},
        {"Skins.json", "\"bubbles\"", "\"zigzag\"", "unknown pattern 'zigzag'"},
        {"Sprites.json", "\"kind\": \"coin\"", "\"kind\": \"teapot\"", "unknown kind 'teapot'"},
        {"Sounds.json", "\"E6\"", "\"H9\"", "not a note: 'H9'"},
        {"Sounds.json", "{", "[", "Sounds.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        testsupport::TempDir dir;
        fs::copy(kArt, dir / "Art");
        std::string text = ReadAll(dir / "Art" / c.file);
        const auto at = text.find(c.from);
        // If the description no longer held this text, the case would test nothing, so it fails
        // here.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the generator runs.
        std::ofstream(dir / "Art" / c.file, std::ios::trunc) << text;
        const GeneratorRun run = Generate(dir / "Art", dir / "out");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(c.file), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

TEST(AssetGenerator, ALoopWrapsItsTailOntoItsStart) {
    // A note struck just before the end of a loop goes on sounding at its start.
    assetgen::Synth loop(8000, 1.0, true);
    loop.Bell(440, 0.95, 0.3, 0.5);
    const auto wrapped = loop.Samples(1);
    double head = 0;
    // 800 samples at 8000 a second are the first 0.1 s, so only sound carried over from the strike
    // at 0.95 s can be there.
    for (int i = 0; i < 800; ++i)
        head = std::max(head, double(std::abs(wrapped[i])));
    EXPECT_GT(head, 0.05);

    assetgen::Synth once(8000, 1.0, false);
    once.Bell(440, 0.95, 0.3, 0.5);
    const auto cut = once.Samples(1);
    for (int i = 0; i < 800; ++i)
        ASSERT_EQ(cut[i], 0.0f);
}

// Equal temperament from A4 = 440: C5 is three semitones up, 440 x 2^(3/12) = 523.2511. The
// rejected names are empty, use a letter past G, lack an octave, or have a two-digit octave or an
// unknown accidental.
TEST(AssetGenerator, NoteNames) {
    EXPECT_NEAR(assetgen::Synth::NoteFrequency("A4"), 440.0, 1e-9);
    EXPECT_NEAR(assetgen::Synth::NoteFrequency("C5"), 523.2511, 1e-3);
    EXPECT_NEAR(assetgen::Synth::NoteFrequency("F#3"), 184.9972, 1e-3);
    EXPECT_NEAR(assetgen::Synth::NoteFrequency("Bb2"), 116.5409, 1e-3);
    for (const char* bad : {"", "H4", "C", "C#", "C10", "Cx4"})
        EXPECT_THROW(assetgen::Synth::NoteFrequency(bad), std::runtime_error) << bad;
}

}  // namespace
