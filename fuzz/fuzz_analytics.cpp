// A report to the analytics service: the name on the first line, the parameters (JSON as the
// game hands them over, or anything else) after it. Every report becomes one line of the report
// file that parses as JSON, whose parameters are the ones given: as JSON when they were JSON,
// else as their text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/device/DataFolder.h"
#include "engine/run/Runtime.h"
#include "fuzz/ScratchFolder.h"
#include "services/analytics/AnalyticsService.h"

namespace fs = std::filesystem;

namespace {

struct Setup {
    Setup() { runtime.Get<engine::DataFolder>().SetPath(folder.path()); }
    ScratchFolder folder{"orbfuse-fuzz-analytics"};
    engine::Runtime runtime;
};

bool IsUtf8(const std::string& text) {
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string_view name = input.substr(0, newline);
    const std::string_view params =
        newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

    // A service of its own for every input, which keeps what it was sent: the memory of one
    // input is all given back at its end.
    services::AnalyticsService service(setup.runtime);
    service.startDelay = 0;
    service.Start("fuzz");
    if (!service.IsReady())
        std::abort();
    const fs::path file = service.file();
    std::error_code ec;
    fs::remove(file, ec);
    service.EventLog(name, params);

    std::ifstream in(file, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    if (text.empty() || text.back() != '\n' || text.find('\n') != text.size() - 1)
        std::abort();  // one whole line
    const auto line = nlohmann::json::parse(text, nullptr, false);
    if (line.is_discarded() || !line.is_object() || !line["time"].is_string() ||
        !line["name"].is_string() || !line.contains("params"))
        std::abort();
    if (IsUtf8(std::string(name)) && line["name"] != std::string(name))
        std::abort();
    const auto given = nlohmann::json::parse(params, nullptr, false);
    if (!given.is_discarded()) {
        if (line["params"] != given)
            std::abort();
    } else if (IsUtf8(std::string(params)) && line["params"] != std::string(params)) {
        std::abort();
    }
    return 0;
}
