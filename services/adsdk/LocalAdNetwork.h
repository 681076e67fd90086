#pragma once

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Shared.h"
#include "engine/run/Runtime.h"
#include "services/adsdk/AdNetwork.h"
#include "services/adsdk/AdOverlayLayout.h"
#include "services/adsdk/LocalAdSettings.h"

namespace services {

class AdHandle;
class AdSdk;

// The ad network for real play on this machine: it answers loads after the configured latency
// with test ads (or the configured fill and error codes), plays rewarded and full-screen videos
// as an overlay over the whole game with a progress bar, a countdown and a close button, and
// lays banners as a strip along the bottom of the window with a close button and a "not
// interested" choice. While the video is up it takes every touch; the banner takes the touches
// that begin on it. Nothing leaves the machine.
class LocalAdNetwork : public AdNetwork {
public:
    LocalAdNetwork(engine::Runtime& runtime, AdSdk& sdk, LocalAdSettings settings);
    ~LocalAdNetwork() override;

    // Makes a local network with these settings the SDK's network.
    static LocalAdNetwork& Install(engine::Runtime& runtime, LocalAdSettings settings = {});

    LocalAdSettings& settings() { return settings_; }

    void OnAttached() override;
    void OnDetached() override;
    void RequestPermissionIfNecessary() override;
    void LoadExpressBannerAd(const AdSlot& slot, engine::Shared<IExpressAdListener> l) override;
    void LoadRewardVideoAd(const AdSlot& slot, engine::Shared<IRewardVideoAdListener> l) override;
    void LoadFullScreenVideoAd(const AdSlot& slot,
                               engine::Shared<IFullScreenVideoAdListener> l) override;
    void LoadSplashAd(const AdSlot& slot, engine::Shared<ISplashAdListener> l,
                      int timeoutMs) override;
    void LoadDrawFeedAd(const AdSlot& slot, engine::Shared<IDrawFeedAdListener> l) override;
    void LoadFeedAd(const AdSlot& slot, engine::Shared<IFeedAdListener> l) override;
    void ShowRewardVideoAd(const engine::Shared<RewardVideoAd>& ad) override;
    void ShowFullScreenVideoAd(const engine::Shared<FullScreenVideoAd>& ad) override;
    void ShowExpressBannerAd(const engine::JavaObject& activity,
                             const engine::Shared<ExpressAd>& ad) override;
    void DestroyExpressAd(const engine::Shared<ExpressAd>& ad) override;

    // The video on screen.
    struct Video {
        AdFormat format = AdFormat::Reward;  // Reward or FullScreenVideo
        engine::Weak<AdHandle> ad;
        std::string codeId;
        std::string title;
        double duration = 0;
        double elapsed = 0;
        double failAt = -1;  // seconds into the video at which it fails; < 0: it does not
        bool completed = false;
        double sinceEnd = 0;  // seconds the finished video has waited to be closed
        std::int64_t shownFrame = 0;
    };
    // nullptr when no video is up.
    const Video* video() const { return video_ ? &*video_ : nullptr; }

    // The banner on screen.
    struct Banner {
        engine::Weak<ExpressAd> ad;
        std::string codeId;
        int creative = 0;  // which test creative the rotation shows
        double sinceRotation = 0;
    };
    const Banner* banner() const;

    // The player's choices; the overlay's buttons take these paths too.
    void CloseVideo();
    void ClickVideo();
    void CloseBanner();
    void DislikeBanner();
    void ClickBanner();

    int permissionRequests() const { return permissionRequests_; }

    // The window size the overlays lay out in: the painter's when there is one, else the
    // runtime's screen (a headless run's window size), as the game's interface does.
    engine::Vector2 ScreenSize() const;
    AdOverlayLayout Layout() const { return AdOverlayLayout::For(ScreenSize()); }

    // The reason the "not interested" choice reports.
    static constexpr const char* kDislikeReason = "Not interested";

private:
    enum class Button { None, VideoPicture, VideoClose, BannerBody, BannerDislike, BannerClose };
    struct Outcome {
        double delay = 0;
        int error = 0;  // 0: filled
        std::string message;
    };
    struct Press {
        int fingerId;
        Button button;
    };

    Outcome DecideLoad(AdFormat format, const AdSlot& slot);
    bool Draw(double chance);
    template <class Ad>
    engine::Shared<Ad> MakeAd(AdFormat format, const AdSlot& slot);
    void StartVideo(AdFormat format, const engine::Shared<AdHandle>& ad);
    void Update();
    void HandleInput();
    void Render();
    Button ButtonAt(const engine::Vector2& point) const;
    void Click(Button button);
    bool OnOverlay(const engine::Vector2& point) const;
    bool BannerVisible() const;

    engine::Runtime& runtime_;
    AdSdk& sdk_;
    LocalAdSettings settings_;
    std::mt19937_64 random_;
    std::optional<Video> video_;
    std::optional<Banner> banner_;
    std::vector<Press> presses_;
    std::vector<engine::Runtime::HookId> hooks_;
    int permissionRequests_ = 0;
    int adsMade_ = 0;
};

}  // namespace services
