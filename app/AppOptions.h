#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Window sides accepted by --window, in points.
inline constexpr int kMinWindowSide = 64;
inline constexpr int kMaxWindowSide = 8192;

// What the command line asked for.
struct AppOptions {
    std::string dataDir;
    std::string assetsDir;
    std::string lang;
    std::optional<std::uint64_t> seed;
    bool log = false;
    bool headless = false;
    std::int64_t frames = -1;
    bool bot = false;
    std::string summaryFile;
    int windowWidth = 540;
    int windowHeight = 960;
    std::string screenshotFile;
    std::int64_t screenshotFrame = 120;
    std::string adsSettings;
};

// Parses argv; on a bad or unknown option prints the usage and returns the exit status to use.
std::optional<int> ParseAppOptions(int argc, char** argv, AppOptions& out);
