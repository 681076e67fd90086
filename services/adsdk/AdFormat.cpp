/*
 * Maps each ad format to a text key. The keys are string literals, so the returned view stays
 * valid, and a value outside the enum gives "unknown".
 */
#include "services/adsdk/AdFormat.h"

namespace services {

std::string_view AdFormatKey(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Reward:
            return "reward";
        case AdFormat::FullScreenVideo:
            return "video";
        case AdFormat::Splash:
            return "splash";
        case AdFormat::DrawFeed:
            return "draw";
        case AdFormat::Feed:
            return "feed";
    }
    return "unknown";
}

}  // namespace services
