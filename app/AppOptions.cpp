#include "app/AppOptions.h"

#include <CLI/CLI.hpp>
#include <iostream>

std::optional<int> ParseAppOptions(int argc, char** argv, AppOptions& out) {
    CLI::App app{"Orb Fuse: drop numbered spheres into the tray; equal ones fuse."};
    app.name("orbfuse");
    app.add_option("--data-dir", out.dataDir, "Folder for the save file and preferences");
    app.add_option("--assets", out.assetsDir, "Asset root folder")->check(CLI::ExistingDirectory);
    app.add_option("--lang", out.lang, "Interface language")
        ->check(CLI::IsMember({"Chinese", "English"}));
    std::uint64_t seed = 0;
    auto* seedOpt = app.add_option("--seed", seed, "Fix every random draw");
    app.add_flag("--log", out.log, "Write the engine log to standard error");
    app.add_flag("--headless", out.headless, "Run without window or audio at a fixed 1/60 s step");
    app.add_option("--frames", out.frames, "End after N frames through the normal quit path")
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--bot", out.bot,
                 "Let the built-in player play, through the same touches a person uses");
    app.add_option("--summary", out.summaryFile, "Write a JSON summary of the run on exit");
    app.add_option_function<std::string>(
           "--window",
           [&out](const std::string& size) {
               // CLI11 has checked the form below already.
               const std::size_t x = size.find_first_of("xX");
               out.windowWidth = std::stoi(size.substr(0, x));
               out.windowHeight = std::stoi(size.substr(x + 1));
           },
           "Window size in points, e.g. 540x960")
        ->type_name("WxH")
        ->check(CLI::Validator(
            [](std::string& size) -> std::string {
                const std::size_t x = size.find_first_of("xX");
                auto whole = [](const std::string& s) {
                    return !s.empty() && s.size() <= 5 &&
                           s.find_first_not_of("0123456789") == std::string::npos;
                };
                if (x == std::string::npos || !whole(size.substr(0, x)) ||
                    !whole(size.substr(x + 1)))
                    return "expected WIDTHxHEIGHT, e.g. 540x960";
                const int w = std::stoi(size.substr(0, x)), h = std::stoi(size.substr(x + 1));
                if (w < kMinWindowSide || h < kMinWindowSide || w > kMaxWindowSide ||
                    h > kMaxWindowSide)
                    return "each side must be between " + std::to_string(kMinWindowSide) + " and " +
                           std::to_string(kMaxWindowSide);
                return {};
            },
            ""));
    app.add_option("--screenshot", out.screenshotFile,
                   "Save the window as PNG after --screenshot-frame frames, then go on");
    app.add_option("--screenshot-frame", out.screenshotFrame,
                   "Frame after which --screenshot is taken (default 120)")
        ->check(CLI::PositiveNumber);
    app.add_option("--ads", out.adsSettings,
                   "Local ad network settings, e.g. fill=1,latency=1.5,reward.error=-2 "
                   "(over the data folder's ads.cfg)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        std::cerr << app.help();
        return 2;
    }
    if (*seedOpt)
        out.seed = seed;
    return std::nullopt;
}
