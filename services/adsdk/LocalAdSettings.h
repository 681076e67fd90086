#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/adsdk/AdFormat.h"

namespace services {

// How the local ad network behaves for one ad format.
struct AdFormatSettings {
    double fill = 1;         // chance in [0, 1] that a load returns an ad
    double latency = 1;      // seconds from a load to its answer
    int error = 0;           // answer every load with this error code instead (0: none)
    double duration = 10;    // seconds a video plays
    double playError = 0;    // chance in [0, 1] that a shown video fails half-way through
    double renderError = 0;  // chance in [0, 1] that a shown banner fails to render
    double autoClose = -1;   // seconds after its end at which a video closes itself; < 0: never
};

// Settings of the local ad network, from a text such as "fill=1,latency=1.5,reward.error=-2":
// key=value pairs separated by commas, semicolons or line breaks, '#' starting a comment. A key
// on its own sets every format; "reward.", "video." (full-screen), "banner.", "splash.",
// "draw." or "feed." before it sets one format, and wins over the plain key whatever the order.
class LocalAdSettings {
public:
    LocalAdSettings();

    AdFormatSettings& For(AdFormat format) { return formats_[static_cast<std::size_t>(format)]; }
    const AdFormatSettings& For(AdFormat format) const {
        return formats_[static_cast<std::size_t>(format)];
    }
    std::uint64_t seed = 1;  // for the fill, play-error and render-error draws

    // Applies a settings text. A bad key or value applies nothing: the message naming it and the
    // accepted keys is logged and returned, and the settings stay as they were.
    std::optional<std::string> Apply(std::string_view text, std::string_view source);
    // The same for a settings file; a missing file is no error.
    std::optional<std::string> ApplyFile(const std::string& file);

    // The settings file the network reads from the data folder.
    static constexpr const char* kFileName = "ads.cfg";
    // Defaults, then the settings file in the data folder, then the command-line text. Messages
    // about a bad source are appended to problems (one per line) when it is given.
    static LocalAdSettings Load(const std::string& dataDir, std::string_view commandLine,
                                std::string* problems = nullptr);

    static std::string AcceptedKeys();

private:
    std::array<AdFormatSettings, 6> formats_;
};

}  // namespace services
