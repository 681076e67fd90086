// The command line: whatever words it is given, parsing answers with help or the version (0), a
// refusal (2, one line on standard error), or options every one of which is in its range.
// Inputs that name a data folder are skipped: taking one makes the folder, and a fuzzer must not
// make folders wherever its words point.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppOptions.h"

namespace {

constexpr std::size_t kMaxWords = 32;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One word per line; the program's name first, as the system passes it.
    std::vector<std::string> words = {"orbfuse"};
    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (!input.empty() && words.size() < kMaxWords) {
        const std::size_t end = input.find('\n');
        words.emplace_back(input.substr(0, end));
        if (words.back().find('\0') != std::string::npos)
            return 0;  // no word of a real command line holds one
        if (words.back().find("data-dir") != std::string::npos)
            return 0;
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    }
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    AppOptions options;
    const std::optional<int> status =
        ParseAppOptions(static_cast<int>(words.size()), argv.data(), options);
    if (status) {
        if (*status != 0 && *status != 2)
            std::abort();
        return 0;
    }
    // A window size is either not given (0 x 0, the window then picks its own) or in range.
    const bool windowGiven = options.windowWidth != 0 || options.windowHeight != 0;
    const bool windowInRange =
        options.windowWidth >= kMinWindowSide && options.windowWidth <= kMaxWindowSide &&
        options.windowHeight >= kMinWindowSide && options.windowHeight <= kMaxWindowSide;
    if (options.frames < -1 || options.botAim < 0 || options.botAim > 100 ||
        options.screenshotFrame < 1 || (windowGiven && !windowInRange))
        std::abort();
    if (!options.screenshotFile.empty() &&
        (options.headless || (options.frames >= 0 && options.screenshotFrame > options.frames)))
        std::abort();
    return 0;
}
