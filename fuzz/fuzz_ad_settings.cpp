// The local ad network's settings text (ads.cfg, --ads): any text either applies with every value
// in its range, or is refused whole with one short message and the settings left as they were.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/adsdk/LocalAdSettings.h"

namespace {

bool Chance(double v) {
    return std::isfinite(v) && v >= 0 && v <= 1;
}

bool Same(const services::AdFormatSettings& a, const services::AdFormatSettings& b) {
    return a.fill == b.fill && a.latency == b.latency && a.error == b.error &&
           a.duration == b.duration && a.playError == b.playError &&
           a.renderError == b.renderError && a.autoClose == b.autoClose;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using services::AdFormat;
    constexpr AdFormat kFormats[] = {AdFormat::Banner,          AdFormat::Reward,
                                     AdFormat::FullScreenVideo, AdFormat::Splash,
                                     AdFormat::DrawFeed,        AdFormat::Feed};
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const services::LocalAdSettings defaults;
    services::LocalAdSettings settings;
    if (const auto problem = settings.Apply(text, "fuzz")) {
        // However long the offending line, the message quotes a short piece of it.
        if (problem->empty() || problem->size() > 1000)
            std::abort();
        for (AdFormat f : kFormats)
            if (!Same(settings.For(f), defaults.For(f)))
                std::abort();
        if (settings.seed != defaults.seed)
            std::abort();
        return 0;
    }
    for (AdFormat f : kFormats) {
        const services::AdFormatSettings& s = settings.For(f);
        if (!Chance(s.fill) || !Chance(s.playError) || !Chance(s.renderError))
            std::abort();
        if (!std::isfinite(s.latency) || s.latency < 0 || !std::isfinite(s.duration) ||
            s.duration <= 0 || !std::isfinite(s.autoClose))
            std::abort();
    }
    return 0;
}
