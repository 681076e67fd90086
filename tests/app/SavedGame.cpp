/*
 * Plants, reads back and compares the game's stored profile, and starts the game on it. A test
 * writes a profile, launches the game, waits for or kills the process it got, then reads the file
 * and compares boards. Reading goes through the game's own file and JSON code, so a profile counts
 * as good only if that code accepts it without repairs.
 */
#include "tests/app/SavedGame.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>

#include "engine/device/AtomicFile.h"
#include "game/player/PlayerDataJson.h"
#include "game/tables/BLTools.h"

namespace fs = std::filesystem;

namespace testsupport {

std::vector<SceneSphereData> SavedGame::Board(std::mt19937& rng, int count) {
    // Five to a row 0.62 apart: the widest of these numbers (32) only just touches its
    // neighbours, and every row stays well below the spawn row.
    std::vector<SceneSphereData> board;
    // Exponents 1 to 5 give the numbers 2 to 32. Positions fill row by row: i = 7 is column 2 of
    // row 1, at x = 0, y = -1.39.
    std::uniform_int_distribution<int> power(1, 5);
    for (int i = 0; i < count; ++i) {
        const float x = -1.24f + 0.62f * static_cast<float>(i % 5);
        const float y = -2.05f + 0.66f * static_cast<float>(i / 5);
        board.emplace_back(1 << power(rng), BLTools::ToStr(engine::Vector3(x, y, 0), ","));
    }
    return board;
}

PlayerData SavedGame::Read(const fs::path& dataDir) {
    std::string text, error;
    std::vector<std::string> repairs;
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; after a
    // failure the caller gets a default profile.
    EXPECT_EQ(engine::AtomicFile::Read(dataDir / "player_data", text, &error),
              engine::AtomicFile::ReadStatus::Ok)
        << error;
    const auto read = PlayerDataJson::Read(text, error, repairs);
    EXPECT_TRUE(read) << error;
    EXPECT_TRUE(repairs.empty()) << repairs.front();
    return read.value_or(PlayerData{});
}

void SavedGame::Write(const fs::path& dataDir, const PlayerData& profile) {
    // The temporary stream closes at the end of this statement, so the text is handed to the
    // system before a game is launched on it.
    std::ofstream(dataDir / "player_data", std::ios::binary | std::ios::trunc)
        << PlayerDataJson::Write(profile);
}

bool SavedGame::SameBoard(const std::vector<SceneSphereData>& a,
                          const std::vector<SceneSphereData>& b, float tolerance) {
    // Equal sizes also keep b[i] in range below.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const engine::Vector3 p = BLTools::ToVec3(a[i].pos, ',');
        const engine::Vector3 q = BLTools::ToVec3(b[i].pos, ',');
        // Numbers must match exactly; the tolerance applies to each axis separately, not to the
        // distance.
        if (a[i].name != b[i].name || std::abs(p.x - q.x) > tolerance ||
            std::abs(p.y - q.y) > tolerance || std::abs(p.z - q.z) > tolerance)
            return false;
    }
    return true;
}

std::vector<std::string> SavedGame::Leftovers(const fs::path& dataDir) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dataDir)) {
        const std::string name = entry.path().filename().string();
        // rfind from position 0 matches only at the start of the name, while .damaged may stand
        // anywhere in it.
        if (name.find(".damaged") != std::string::npos || name.rfind(".player_data.tmp-", 0) == 0)
            found.push_back(name);
    }
    return found;
}

// Returns at once; the caller must reap the process with waitpid, and no time limit is set here.
// The child inherits the environment as it is at the fork, so a variable such as DISPLAY must be
// set before the call.
pid_t LaunchGame(const std::vector<std::string>& args) {
    std::vector<std::string> all = {ORBFUSE_BINARY, "--assets", ORBFUSE_TEST_ASSETS};
    all.insert(all.end(), args.begin(), args.end());
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

}  // namespace testsupport
