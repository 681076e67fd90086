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
    app.add_option("--summary", out.summaryFile, "Write a JSON summary of the run on exit");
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
    if (*seedOpt) out.seed = seed;
    return std::nullopt;
}
