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
    int botAim = 100;
    std::string summaryFile;
    // 0 x 0 when not given: the window opens as the player left it, or fitted to the display,
    // and a headless run lays out at the default 540 x 960.
    int windowWidth = 0;
    int windowHeight = 0;
    std::string screenshotFile;
    std::int64_t screenshotFrame = 120;
    std::string adsSettings;
};

// Parses argv. With --help or --version prints that and returns 0; a bad or unknown option is
// one line on standard error naming it and pointing to --help, and returns 2.
std::optional<int> ParseAppOptions(int argc, char** argv, AppOptions& out);
