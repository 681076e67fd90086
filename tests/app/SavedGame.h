#pragma once

#include <sys/types.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "game/player/PlayerData.h"

namespace testsupport {

// The real program's save file as the kill tests plant, read and compare it.
struct SavedGame {
    // A board of count spheres of 2 ... 32, settled in rows on the tray's floor.
    static std::vector<SceneSphereData> Board(std::mt19937& rng, int count);
    // The profile in the folder, parsed; fails the test when it is unreadable or needed repairs.
    static PlayerData Read(const std::filesystem::path& dataDir);
    static void Write(const std::filesystem::path& dataDir, const PlayerData& profile);
    // Whether two boards hold the same spheres in the same order, each within tolerance of its
    // place (the restore lets physics run for a frame).
    static bool SameBoard(const std::vector<SceneSphereData>& a,
                          const std::vector<SceneSphereData>& b, float tolerance);
    // Every file beside the profile that a repair or a killed save would leave.
    static std::vector<std::string> Leftovers(const std::filesystem::path& dataDir);
};

// Starts the game (with the test assets) and these arguments, its output thrown away.
pid_t LaunchGame(const std::vector<std::string>& args);

}  // namespace testsupport
