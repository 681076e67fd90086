#pragma once

#include <string_view>

namespace services {

// The ad formats the SDK can load.
enum class AdFormat { Banner, Reward, FullScreenVideo, Splash, DrawFeed, Feed };

// Short names, as the settings text spells them (banner, reward, video, splash, draw, feed).
std::string_view AdFormatKey(AdFormat format);

}  // namespace services
