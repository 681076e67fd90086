/*
 * Exercises whole-file writes, reads, appends, damaged copies and stray clean-up against a real
 * file system, in temporary folders. The helpers plant a starting state with plain streams,
 * bypassing the class under test, then read the outcome back through it and list the folder to
 * catch leftovers. The rule behind the tests is that a file is either its old self or its complete
 * new self, and that a failure returns a reason without disturbing what was there. Processes,
 * pipes, links and permission bits are real ones, so the tests need a POSIX system.
 */
#include "engine/device/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A failed read is recorded as a test failure but does not stop the test, since gtest's ASSERT
// macros cannot be used in a function that returns a value.
std::string Slurp(const fs::path& file) {
    std::string text;
    EXPECT_EQ(AtomicFile::Read(file, text), AtomicFile::ReadStatus::Ok) << file;
    return text;
}

void Plant(const fs::path& file, const std::string& text) {
    // The temporary stream is flushed and closed at the end of this statement, so the text is in
    // the file when the caller goes on.
    std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so names are sorted before being compared. Hidden files are
    // listed too, which is how a leftover temporary file, whose name starts with a dot, would be
    // noticed.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicFile, WritesAndReplacesLeavingOnlyTheFile) {
    testsupport::TempDir dir;
    const fs::path file = dir / "data.json";
    ASSERT_TRUE(AtomicFile::Write(file, "first, and longer than the second"));
    EXPECT_EQ(Slurp(file), "first, and longer than the second");
    // The length is passed explicitly because the first byte is zero and would otherwise end the
    // string at once. The 0xff byte is not valid UTF-8 either, so the contents must pass through
    // as raw bytes.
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
    // Two temporary names are already taken, one by a cut-off file and one by a folder, which
    // cannot be opened for writing.
    Plant(AtomicFile::TempPath(file, 0), "new but cut o");
    fs::create_directory(AtomicFile::TempPath(file, 1));

    EXPECT_EQ(Slurp(file), "old and whole");
    ASSERT_TRUE(AtomicFile::Write(file, "new and whole"));
    EXPECT_EQ(Slurp(file), "new and whole");
    // The stray keeps its contents, so the write used a name of its own and neither overwrote nor
    // renamed this one.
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
            // The file exists before the thread starts, so even a passing Missing counts as bad: a
            // replacement may leave no moment without a file.
            if (AtomicFile::Read(file, text) != AtomicFile::ReadStatus::Ok) {
                ++bad;
                continue;
            }
            // Each version is one letter repeated kSize times, so a cut-off read shows in the size
            // and a mix of two versions in a differing letter. The size is tested first, so
            // text[0] is not read from an empty string.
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
        // The message has to name the requested file, not just the temporary one or the system's
        // reason.
        EXPECT_NE(error.find(c.file.filename().string()), std::string::npos)
            << c.what << ": " << error;
    }
    EXPECT_TRUE(fs::is_directory(dir / "taken" / "inside"));
    // Neither a temporary file beside "taken" nor the missing folder itself may have been created
    // by the failed writes.
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"taken"}));
}

TEST(AtomicFile, ReadTellsMissingFromFailed) {
    testsupport::TempDir dir;
    std::string text = "stale";
    EXPECT_EQ(AtomicFile::Read(dir / "none", text), AtomicFile::ReadStatus::Missing);
    // The caller's string is emptied even when there is nothing to read, so old contents cannot
    // pass for the file's.
    EXPECT_EQ(text, "");
    std::string error;
    // A folder exists but cannot be read as a file, which must not be reported as Missing: a
    // caller could take that for a first run.
    EXPECT_EQ(AtomicFile::Read(dir.path(), text, &error), AtomicFile::ReadStatus::Failed);
    EXPECT_FALSE(error.empty());
}

TEST(AtomicFile, ReadTakesNoMoreThanItsLimit) {
    testsupport::TempDir dir;
    Plant(dir / "hundred", std::string(100, 'a'));
    std::string text = "stale", error;
    // The limit is inclusive: 100 bytes are refused at 99 and accepted at 100. A refused read
    // hands over no partial text.
    EXPECT_EQ(AtomicFile::Read(dir / "hundred", text, &error, 99),
              AtomicFile::ReadStatus::TooLarge);
    EXPECT_EQ(text, "");
    EXPECT_NE(error.find("more than the 99 bytes"), std::string::npos) << error;
    EXPECT_EQ(AtomicFile::Read(dir / "hundred", text, nullptr, 100), AtomicFile::ReadStatus::Ok);
    EXPECT_EQ(text.size(), 100u);

    // The default limit, reached in reads of many blocks.
    Plant(dir / "full", std::string(AtomicFile::kMaxReadBytes, 'b'));
    EXPECT_EQ(AtomicFile::Read(dir / "full", text), AtomicFile::ReadStatus::Ok);
    EXPECT_EQ(text.size(), AtomicFile::kMaxReadBytes);
    Plant(dir / "over", std::string(AtomicFile::kMaxReadBytes + 1, 'b'));
    EXPECT_EQ(AtomicFile::Read(dir / "over", text), AtomicFile::ReadStatus::TooLarge);
}

TEST(AtomicFile, SetAsideNeverReplacesAnEarlierDamagedCopy) {
    testsupport::TempDir dir;
    const fs::path file = dir / "prefs.json";
    EXPECT_EQ(AtomicFile::DamagedPath(file), dir / "prefs.json.damaged");
    EXPECT_EQ(AtomicFile::DamagedPath(file, 2), dir / "prefs.json.damaged.2");
    // Each round plants a new file under the same name and moves it away. The first goes to
    // ".damaged" without a number, the next ones to ".damaged.1" and ".damaged.2", so the oldest
    // copy keeps the plain name.
    for (const char* text : {"{first", "{second", "{third"}) {
        Plant(file, text);
        const auto aside = AtomicFile::SetAside(file);
        ASSERT_TRUE(aside) << text;
        EXPECT_EQ(Slurp(*aside), text);
        EXPECT_FALSE(fs::exists(file));
    }
    EXPECT_EQ(Slurp(dir / "prefs.json.damaged"), "{first");
    EXPECT_EQ(Slurp(dir / "prefs.json.damaged.1"), "{second");
    EXPECT_EQ(Slurp(dir / "prefs.json.damaged.2"), "{third");
    // A number taken by something else is passed over too.
    fs::create_directory(dir / "prefs.json.damaged.3");
    Plant(file, "{fourth");
    EXPECT_EQ(AtomicFile::SetAside(file), dir / "prefs.json.damaged.4");

    std::string error;
    // With no file to move, the result is empty and a reason is given.
    EXPECT_FALSE(AtomicFile::SetAside(dir / "never-there", &error));
    EXPECT_FALSE(error.empty());
}

// A copy kept before a repair holds the bytes given, beside the file it was read from, which
// stays where it is; copies set aside or kept earlier are never replaced, and nothing staged is
// left behind.
TEST(AtomicFile, KeepCopyPutsTheBytesAtTheNextFreeDamagedName) {
    testsupport::TempDir dir;
    const fs::path file = dir / "player_data";
    Plant(file, "{\"coinNum\":\"777\"}");
    const std::string binary("{\"a\":1}\0\xff", 9);
    EXPECT_EQ(AtomicFile::KeepCopy(file, "{\"coinNum\":\"777\"}"), dir / "player_data.damaged");
    // The bytes passed in differ from those in the file, so finding them in the copy proves that
    // KeepCopy stores its argument and does not read the file again.
    EXPECT_EQ(AtomicFile::KeepCopy(file, binary), dir / "player_data.damaged.1");
    fs::create_directory(dir / "player_data.damaged.2");
    // The folder at number 2 is passed over, and an empty text still gets a copy of its own.
    EXPECT_EQ(AtomicFile::KeepCopy(file, ""), dir / "player_data.damaged.3");
    EXPECT_EQ(Slurp(dir / "player_data.damaged"), "{\"coinNum\":\"777\"}");
    EXPECT_EQ(Slurp(dir / "player_data.damaged.1"), binary);
    EXPECT_EQ(Slurp(dir / "player_data.damaged.3"), "");
    EXPECT_EQ(Slurp(file), "{\"coinNum\":\"777\"}");
    EXPECT_EQ(
        Listing(dir.path()),
        (std::vector<std::string>{"player_data", "player_data.damaged", "player_data.damaged.1",
                                  "player_data.damaged.2", "player_data.damaged.3"}));

    // Every name taken: no copy, a reason, and nothing staged left.
    testsupport::TempDir full;
    // Folders occupy each name from 0 up to the limit, so the search for a free one has to end in
    // failure and not go on counting.
    for (unsigned n = 0; n < AtomicFile::kMaxDamagedCopies; ++n)
        fs::create_directory(AtomicFile::DamagedPath(full / "player_data", n));
    std::string error;
    EXPECT_FALSE(AtomicFile::KeepCopy(full / "player_data", "{}", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Listing(full.path()).size(), AtomicFile::kMaxDamagedCopies);
}

// Strays are named after the process that wrote them: those of a process that is gone are
// removed, a write in flight in a running process is left alone, and so is anything that only
// looks like a stray.
TEST(AtomicFile, RemoveStraysTakesOnlyWhatDeadWritersLeft) {
    testsupport::TempDir dir;
    const fs::path file = dir / "player_data";
    Plant(file, "whole");
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    ASSERT_GT(gone, 0);
    // Until it is waited for, an ended child still holds its process id and could look alive;
    // reaping it makes the id one of a process that is gone.
    waitpid(gone, nullptr, 0);
    // The parent of the test process serves as a writer that is still running and is not this
    // process.
    const pid_t running = getppid();
    const std::string own = fs::path(AtomicFile::TempPath(file, 3)).filename().string();
    const std::string prefix = ".player_data.tmp-";

    Plant(dir / (prefix + std::to_string(gone) + "-0"), "cut o");
    Plant(dir / (prefix + std::to_string(gone) + "-1"), "cut of");
    // A stray with this process's own id is expected to go too, as it is absent from the kept list
    // below.
    Plant(dir / own, "an earlier process with this id");
    // Removing this entry must take away the link only; the check that the file is still "whole"
    // at the end covers its target.
    fs::create_symlink(file, dir / (prefix + std::to_string(gone) + "-2"));
    Plant(dir / (prefix + std::to_string(running) + "-0"), "in flight");
    fs::create_directory(dir / (prefix + std::to_string(gone) + "-5"));
    // Each name misses the pattern in one way: an id that is not a number, no counter at the end,
    // another file's name, and no leading dot.
    for (const std::string& lookalike : {prefix + "x-0", prefix + std::to_string(gone),
                                         ".prefs.json.tmp-" + std::to_string(gone) + "-0",
                                         "player_data.tmp-" + std::to_string(gone) + "-0"})
        Plant(dir / lookalike, "not a stray");

    AtomicFile::RemoveStrays(file);
    std::vector<std::string> kept = {prefix + std::to_string(gone),
                                     prefix + std::to_string(gone) + "-5",
                                     prefix + std::to_string(running) + "-0",
                                     prefix + "x-0",
                                     ".prefs.json.tmp-" + std::to_string(gone) + "-0",
                                     "player_data",
                                     "player_data.tmp-" + std::to_string(gone) + "-0"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(Listing(dir.path()), kept);
    EXPECT_EQ(Slurp(file), "whole");
    AtomicFile::RemoveStrays(dir / "missing-folder" / "player_data");  // nothing to do, no harm
}

// A link planted in a file's place must not make the game write into whatever it points at.
TEST(AtomicFile, WritesNeverGoThroughASymbolicLink) {
    testsupport::TempDir dir;
    testsupport::TempDir elsewhere;
    const fs::path target = elsewhere / "precious";
    Plant(target, "do not touch");
    fs::create_symlink(target, dir / "data.json");
    ASSERT_TRUE(AtomicFile::Write(dir / "data.json", "game data"));
    // The write succeeds by putting a regular file where the link stood, leaving the link's target
    // alone.
    EXPECT_FALSE(fs::is_symlink(dir / "data.json"));
    EXPECT_EQ(Slurp(dir / "data.json"), "game data");

    fs::create_symlink(target, dir / "log.jsonl");
    std::string error;
    // Appending must refuse the link outright, since following it would add the line to the
    // target.
    EXPECT_FALSE(AtomicFile::Append(dir / "log.jsonl", "line\n", &error));
    EXPECT_NE(error.find("log.jsonl"), std::string::npos) << error;
    EXPECT_EQ(Slurp(target), "do not touch");

    ASSERT_TRUE(AtomicFile::Append(dir / "new.jsonl", "one\n"));
    ASSERT_TRUE(AtomicFile::Append(dir / "new.jsonl", "two\n"));
    // Append adds the bytes exactly as given and creates the file if needed; line breaks are the
    // caller's business, unlike with AppendLine.
    EXPECT_EQ(Slurp(dir / "new.jsonl"), "one\ntwo\n");
}

// A pipe or a folder planted in a file's place is refused at once by every read and append, as
// a file out of reach is: a pipe would otherwise hold the open until someone wrote to it.
TEST(AtomicFile, AnythingButARegularFileIsRefusedNotWaitedOn) {
    testsupport::TempDir dir;
    const struct {
        // Serves three purposes: the trace label, the file's name, and the words expected after
        // "it is " in the error.
        const char* kind;
        void (*plant)(const fs::path&);
    } cases[] = {
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const fs::path file = dir / c.kind;
        c.plant(file);
        std::string text = "left over", error;
        EXPECT_EQ(AtomicFile::Read(file, text, &error), AtomicFile::ReadStatus::Failed);
        EXPECT_EQ(text, "");
        EXPECT_NE(error.find(std::string("it is ") + c.kind), std::string::npos) << error;
        // Cleared so that the check after AppendLine cannot pass on the message left by Read.
        error.clear();
        EXPECT_FALSE(AtomicFile::AppendLine(file, "{}", &error));
        EXPECT_NE(error.find(std::string("it is ") + c.kind), std::string::npos) << error;
        // The refused entry must still be what was planted, not replaced by a regular file.
        EXPECT_FALSE(fs::is_regular_file(file));
    }
}

TEST(AtomicFile, EveryFileItMakesIsTheOwnersAloneWhateverTheUmask) {
    testsupport::TempDir dir;
    // With no mask, the mode asked for is the mode that shows. Under a umask of 077, a file
    // requested with 0666 would come out as 0600 and hide the difference. The old mask is put back
    // before the checks, as it applies to the whole process.
    const mode_t old = ::umask(0);
    ASSERT_TRUE(AtomicFile::Write(dir / "written", "x"));
    ASSERT_TRUE(AtomicFile::Append(dir / "appended", "x"));
    ASSERT_TRUE(AtomicFile::AppendLine(dir / "lines", "x"));
    ::umask(old);
    for (const char* name : {"written", "appended", "lines"}) {
        struct stat st {};
        ASSERT_EQ(::stat((dir / name).c_str(), &st), 0) << name;
        // st_mode also holds the file type, so only the permission bits are compared.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
}

// What a crash cut short stays as it was, on a line of its own, and the new line is whole.
TEST(AtomicFile, AppendLineStartsALineOfItsOwn) {
    testsupport::TempDir dir;
    const struct {
        // Null means that no file exists beforehand, while "" plants an empty one; both must end
        // up with just the new line.
        const char* before;
        const char* line;
        const char* after;
    } cases[] = {
        {nullptr, "{\"a\":1}", "{\"a\":1}\n"},
        {"", "{\"a\":1}", "{\"a\":1}\n"},
        {"{\"a\":1}\n", "{\"b\":2}\n", "{\"a\":1}\n{\"b\":2}\n"},
        {"{\"a\":1}\n{\"cut", "{\"b\":2}", "{\"a\":1}\n{\"cut\n{\"b\":2}\n"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const fs::path file = dir / ("log" + std::to_string(n++));
        if (c.before)
            Plant(file, c.before);
        ASSERT_TRUE(AtomicFile::AppendLine(file, c.line));
        // A newline is added only where one is missing: "{\"b\":2}\n" does not gain a second, and
        // the cut-off "{\"cut" is closed with one before the new line starts.
        EXPECT_EQ(Slurp(file), c.after) << (c.before ? c.before : "(no file)");
    }
}

}  // namespace
