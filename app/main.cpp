#include <chrono>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/AppOptions.h"
#include "engine/assets/Resources.h"
#include "engine/device/DataFolder.h"
#include "engine/device/Device.h"
#include "engine/run/Runtime.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

void WriteSummary(const std::string& file, const nlohmann::ordered_json& summary) {
    std::ofstream out(file, std::ios::trunc);
    if (!out) {
        std::cerr << "orbfuse: cannot write the summary to " << file << "\n";
        return;
    }
    out << summary.dump(2) << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    AppOptions options;
    if (auto status = ParseAppOptions(argc, argv, options)) return *status;

    engine::RuntimeOptions rtOptions;
    rtOptions.log = options.log;
    if (options.seed) rtOptions.seed = *options.seed;
    engine::Runtime runtime(rtOptions);
    if (!options.assetsDir.empty()) engine::Resources::Instance().SetRoot(options.assetsDir);
    // Settled before anything reads or writes saved data.
    if (!options.dataDir.empty()) engine::DataFolder::Instance().SetPath(options.dataDir);
    if (!options.lang.empty()) engine::Device::Instance().SetLanguageOverride(options.lang);

    if (!options.headless && options.frames < 0) {
        // No window backend is built in yet: run a short headless session instead.
        std::cerr << "orbfuse: no window backend in this build; running headless for 600 frames\n";
        options.frames = 600;
    }

    const auto wallStart = std::chrono::steady_clock::now();
    platform::HeadlessPlatform headless(runtime);
    const std::int64_t frames = headless.Run(options.frames);
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    if (!options.summaryFile.empty()) {
        nlohmann::ordered_json summary;
        summary["frames"] = frames;
        summary["wallSeconds"] = wallSeconds;
        WriteSummary(options.summaryFile, summary);
    }
    return 0;
}
