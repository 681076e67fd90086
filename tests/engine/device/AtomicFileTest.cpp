#include "engine/device/AtomicFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using engine::AtomicFile;

std::string Slurp(const fs::path& file) {
    std::string text;
    EXPECT_EQ(AtomicFile::Read(file, text), AtomicFile::ReadStatus::Ok) << file;
    return text;
}

void Plant(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicFile, WritesAndReplacesLeavingOnlyTheFile) {
    testsupport::TempDir dir;
    const fs::path file = dir / "data.json";
    ASSERT_TRUE(AtomicFile::Write(file, "first, and longer than the second"));
    EXPECT_EQ(Slurp(file), "first, and longer than the second");
    const std::string binary("\0\xff\n中文", 7);
    ASSERT_TRUE(AtomicFile::Write(file, binary));
    EXPECT_EQ(Slurp(file), binary);
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"data.json"}));
}

// What a crash in the middle of an earlier write leaves behind must neither be taken for the
// file nor stop the next write.
TEST(AtomicFile, StrayTemporaryFilesNeitherReplaceNorBlockTheFile) {
    testsupport::TempDir dir;
    const fs::path file = dir / "data.json";
    Plant(file, "old and whole");
    Plant(AtomicFile::TempPath(file, 0), "new but cut o");
    fs::create_directory(AtomicFile::TempPath(file, 1));

    EXPECT_EQ(Slurp(file), "old and whole");
    ASSERT_TRUE(AtomicFile::Write(file, "new and whole"));
    EXPECT_EQ(Slurp(file), "new and whole");
    EXPECT_EQ(Slurp(AtomicFile::TempPath(file, 0)), "new but cut o");
}

TEST(AtomicFile, AReaderNeverSeesAPartialFile) {
    testsupport::TempDir dir;
    const fs::path file = dir / "data.json";
    constexpr std::size_t kSize = 64 * 1024;
    ASSERT_TRUE(AtomicFile::Write(file, std::string(kSize, 'a')));

    std::atomic<bool> done{false};
    std::atomic<int> bad{0};
    std::thread reader([&] {
        std::string text;
        while (!done) {
            if (AtomicFile::Read(file, text) != AtomicFile::ReadStatus::Ok) {
                ++bad;
                continue;
            }
            if (text.size() != kSize || text.find_first_not_of(text[0]) != std::string::npos)
                ++bad;
        }
    });
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(AtomicFile::Write(file, std::string(kSize, static_cast<char>('a' + i % 26))));
    done = true;
    reader.join();
    EXPECT_EQ(bad.load(), 0);
}

TEST(AtomicFile, AFailedWriteKeepsTheOldStateAndCleansUp) {
    testsupport::TempDir dir;
    struct Case {
        const char* what;
        fs::path file;
    };
    // A non-empty folder cannot be renamed over; a missing folder cannot hold the temp file.
    fs::create_directories(dir / "taken" / "inside");
    const Case cases[] = {
        {"target is a folder", dir / "taken"},
        {"folder missing", dir / "missing" / "data.json"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AtomicFile::Write(c.file, "text", &error)) << c.what;
        EXPECT_NE(error.find(c.file.filename().string()), std::string::npos)
            << c.what << ": " << error;
    }
    EXPECT_TRUE(fs::is_directory(dir / "taken" / "inside"));
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"taken"}));
}

TEST(AtomicFile, ReadTellsMissingFromFailed) {
    testsupport::TempDir dir;
    std::string text = "stale";
    EXPECT_EQ(AtomicFile::Read(dir / "none", text), AtomicFile::ReadStatus::Missing);
    EXPECT_EQ(text, "");
    std::string error;
    EXPECT_EQ(AtomicFile::Read(dir.path(), text, &error), AtomicFile::ReadStatus::Failed);
    EXPECT_FALSE(error.empty());
}

TEST(AtomicFile, SetAsideReplacesAnOlderDamagedCopy) {
    testsupport::TempDir dir;
    const fs::path file = dir / "prefs.json";
    Plant(AtomicFile::DamagedPath(file), "older damage");
    Plant(file, "{broken");
    ASSERT_TRUE(AtomicFile::SetAside(file));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(AtomicFile::DamagedPath(file), dir / "prefs.json.damaged");
    EXPECT_EQ(Slurp(dir / "prefs.json.damaged"), "{broken");

    std::string error;
    EXPECT_FALSE(AtomicFile::SetAside(dir / "never-there", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
