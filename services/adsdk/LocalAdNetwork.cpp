/*
 * Simulates an ad network inside the game: a load is decided at once from the settings, and its
 * answer is posted through the SDK after the configured latency. Showing an ad fills video_ or
 * banner_, which refer to the ad weakly, so an ad the game drops also leaves the screen. Three
 * frame hooks drive that state: input turns touches into button clicks, update advances playback
 * and rotation, and render draws. Listeners are reached through posts to the SDK, not called
 * directly from these steps. The hooks exist only between OnAttached and OnDetached; without them
 * a shown video does not advance.
 */
#include "services/adsdk/LocalAdNetwork.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Shared.h"
#include "engine/input/Input.h"
#include "engine/render/Painter2D.h"
#include "engine/render/Screen.h"
#include "services/adsdk/AdErrorCodes.h"
#include "services/adsdk/AdOverlayView.h"
#include "services/adsdk/AdSdk.h"
#include "services/adsdk/DrawFeedAd.h"
#include "services/adsdk/ExpressAd.h"
#include "services/adsdk/FeedAd.h"
#include "services/adsdk/FullScreenVideoAd.h"
#include "services/adsdk/IDrawFeedAdListener.h"
#include "services/adsdk/IExpressAdListener.h"
#include "services/adsdk/IFeedAdListener.h"
#include "services/adsdk/IFullScreenVideoAdListener.h"
#include "services/adsdk/IRewardVideoAdListener.h"
#include "services/adsdk/ISplashAdListener.h"
#include "services/adsdk/RewardVideoAd.h"
#include "services/adsdk/SplashAd.h"

namespace services {

namespace {

// Above the interface canvas, so the overlays cover everything the game draws.
constexpr int kRenderOrder = 1000;
// After the touch list is rebuilt, before game code reads it.
constexpr int kInputOrder = -50;

void Note(const std::string& text) {
    engine::Log::Info("local ad network: " + text);
}

// Calls the interaction listener the ad has when the call is delivered; the listener is held for
// the call, so a listener that replaces itself or drops the ad stays alive until it returns.
template <class Ad, class Call>
void PostToListener(AdSdk& sdk, const engine::Shared<Ad>& ad, Call call) {
    sdk.PostFor(ad, [call](Ad& live) {
        // An ad without a listener at delivery loses the call; nothing is kept for a listener set
        // later.
        if (auto listener = live.interactionListener())
            call(*listener, live);
    });
}

}  // namespace

// The generator is seeded from settings_, not from the moved-from parameter, so settings_ must
// stay declared before random_ in the class. The same seed and the same sequence of draws give the
// same fills and failures.
LocalAdNetwork::LocalAdNetwork(engine::Runtime& runtime, AdSdk& sdk, LocalAdSettings settings)
    : runtime_(runtime), sdk_(sdk), settings_(std::move(settings)), random_(settings_.seed) {
    // Room for eight fingers without reallocating; more still fit.
    presses_.reserve(8);
}

// The hooks and the hit test capture this, so they must be gone before the object is. After an
// earlier detach the call returns at once.
LocalAdNetwork::~LocalAdNetwork() {
    OnDetached();
}

LocalAdNetwork& LocalAdNetwork::Install(engine::Runtime& runtime, LocalAdSettings settings) {
    AdSdk& sdk = runtime.Get<AdSdk>();
    auto network = engine::MakeShared<LocalAdNetwork>(runtime, sdk, std::move(settings));
    // Taken before the move below empties the pointer; the reference is good only as long as the
    // network itself lives.
    LocalAdNetwork& ref = *network;
    sdk.SetNetwork(std::move(network));
    return ref;
}

void LocalAdNetwork::OnAttached() {
    // A second attach without a detach would register the hooks twice and run each step twice a
    // frame.
    if (!hooks_.empty())
        return;
    hooks_.push_back(runtime_.AddHook(
        engine::FramePhase::Input, [this] { HandleInput(); }, kInputOrder));
    hooks_.push_back(runtime_.AddHook(engine::FramePhase::Update, [this] { Update(); }));
    hooks_.push_back(runtime_.AddHook(
        engine::FramePhase::Render, [this] { Render(); }, kRenderOrder));
    // Uses the same layout as drawing and clicking, so the area that takes touches matches what is
    // seen.
    runtime_.Get<engine::Input>().SetOverlayHitTest(
        [this](const engine::Vector2& p) { return OnOverlay(p); });
}

void LocalAdNetwork::OnDetached() {
    if (hooks_.empty())
        return;
    for (auto id : hooks_)
        runtime_.RemoveHook(id);
    hooks_.clear();
    // Find, not Get: the input service may be absent by now, and then there is no hit test to
    // clear.
    if (auto* input = runtime_.Find<engine::Input>())
        input->SetOverlayHitTest(nullptr);
    // Whatever is on screen goes without a word to its listeners.
    video_.reset();
    banner_.reset();
}

// ---- loading ----

bool LocalAdNetwork::Draw(double chance) {
    // A certain result uses up no random number, so formats set to 0 or 1 do not shift the
    // sequence for the others. In between, a chance of 0.3 succeeds when the number drawn from 0
    // up to 1 is below 0.3.
    if (chance >= 1)
        return true;
    if (chance <= 0)
        return false;
    return std::uniform_real_distribution<double>(0, 1)(random_) < chance;
}

// Settles a load when it is requested; only the answer waits for the delay. The checks run in
// order: an empty slot id wins over a configured error, and the fill chance is drawn only when
// neither applies. Failures carry the same latency as fills.
LocalAdNetwork::Outcome LocalAdNetwork::DecideLoad(AdFormat format, const AdSlot& slot) {
    const AdFormatSettings& s = settings_.For(format);
    Outcome o;
    o.delay = s.latency;
    const std::string what = std::string(AdFormatKey(format)) + " slot \"" + slot.codeId() + "\"";
    if (slot.codeId().empty()) {
        o.error = AdErrorCodes::kBadSlot;
        o.message = "the request names no slot";
    } else if (s.error != 0) {
        o.error = s.error;
        o.message = "test error " + std::to_string(s.error) + " as configured";
    } else if (!Draw(s.fill)) {
        o.error = AdErrorCodes::kNoFill;
        o.message = "no ad to fill the request";
    }
    Note(o.error
             ? "load of " + what + " will fail with " + std::to_string(o.error) + ": " + o.message
             : "load of " + what + " will fill");
    return o;
}

// The ad gets a weak reference to the network, so holding an ad does not keep the network alive.
// weak_from_this needs the network to be owned by a shared pointer, as Install arranges. The
// number in the title counts ads of all formats, not loads: after two ads, a load of three banners
// yields #3, #4 and #5.
template <class Ad>
engine::Shared<Ad> LocalAdNetwork::MakeAd(AdFormat format, const AdSlot& slot) {
    auto ad = engine::MakeShared<Ad>(format, slot, weak_from_this());
    ++adsMade_;
    ad->title = "Test ad #" + std::to_string(adsMade_);
    ad->videoSeconds = settings_.For(format).duration;
    return ad;
}

void LocalAdNetwork::RequestPermissionIfNecessary() {
    ++permissionRequests_;
    Note("nothing to ask the player for on this machine");
}

void LocalAdNetwork::LoadExpressBannerAd(const AdSlot& slot, engine::Shared<IExpressAdListener> l) {
    // From here on a change to the settings no longer affects this load.
    const Outcome o = DecideLoad(AdFormat::Banner, slot);
    if (o.error) {
        sdk_.Post([l, o] { l->OnError(o.error, o.message); }, o.delay);
        return;
    }
    std::vector<engine::Shared<ExpressAd>> ads;
    for (int i = 0; i < slot.adCount(); ++i)
        ads.push_back(MakeAd<ExpressAd>(AdFormat::Banner, slot));
    // The posted call owns the ads until it is delivered. A slot with an ad count of 0 gets a
    // successful answer with an empty list.
    sdk_.Post([l, ads] { l->OnExpressAdLoad(ads); }, o.delay);
}

void LocalAdNetwork::LoadRewardVideoAd(const AdSlot& slot,
                                       engine::Shared<IRewardVideoAdListener> l) {
    const Outcome o = DecideLoad(AdFormat::Reward, slot);
    if (o.error) {
        sdk_.Post([l, o] { l->OnError(o.error, o.message); }, o.delay);
        return;
    }
    auto ad = MakeAd<RewardVideoAd>(AdFormat::Reward, slot);
    sdk_.Post([l, ad] { l->OnRewardVideoAdLoad(ad); }, o.delay);
    // Nothing is downloaded, so the cached call has the same delay as the load and is posted right
    // after it.
    sdk_.Post([l] { l->OnRewardVideoCached(); }, o.delay);
}

void LocalAdNetwork::LoadFullScreenVideoAd(const AdSlot& slot,
                                           engine::Shared<IFullScreenVideoAdListener> l) {
    const Outcome o = DecideLoad(AdFormat::FullScreenVideo, slot);
    if (o.error) {
        sdk_.Post([l, o] { l->OnError(o.error, o.message); }, o.delay);
        return;
    }
    auto ad = MakeAd<FullScreenVideoAd>(AdFormat::FullScreenVideo, slot);
    sdk_.Post([l, ad] { l->OnFullScreenVideoAdLoad(ad); }, o.delay);
    sdk_.Post([l] { l->OnFullScreenVideoCached(); }, o.delay);
}

void LocalAdNetwork::LoadSplashAd(const AdSlot& slot, engine::Shared<ISplashAdListener> l,
                                  int timeoutMs) {
    Outcome o = DecideLoad(AdFormat::Splash, slot);
    // The limit applies only when timeoutMs is positive. With a latency of 2 s and a limit of 1500
    // ms, 2000 > 1500, so the listener hears the timeout after 1.5 s. A latency equal to the limit
    // still passes. The timeout also replaces an error decided above, because that answer would
    // have come too late as well.
    if (timeoutMs > 0 && o.delay * 1000.0 > timeoutMs) {
        o.delay = timeoutMs / 1000.0;
        o.error = AdErrorCodes::kSplashTimeout;
        o.message = "the splash did not arrive within " + std::to_string(timeoutMs) + " ms";
    }
    if (o.error) {
        sdk_.Post([l, o] { l->OnError(o.error, o.message); }, o.delay);
        return;
    }
    auto ad = MakeAd<SplashAd>(AdFormat::Splash, slot);
    sdk_.Post([l, ad] { l->OnSplashAdLoad(ad); }, o.delay);
}

void LocalAdNetwork::LoadDrawFeedAd(const AdSlot& slot, engine::Shared<IDrawFeedAdListener> l) {
    // Follows the banner load: one decision covers the whole request, so its ads arrive together
    // or not at all.
    const Outcome o = DecideLoad(AdFormat::DrawFeed, slot);
    if (o.error) {
        sdk_.Post([l, o] { l->OnError(o.error, o.message); }, o.delay);
        return;
    }
    std::vector<engine::Shared<DrawFeedAd>> ads;
    for (int i = 0; i < slot.adCount(); ++i)
        ads.push_back(MakeAd<DrawFeedAd>(AdFormat::DrawFeed, slot));
    sdk_.Post([l, ads] { l->OnDrawFeedAdLoad(ads); }, o.delay);
}

void LocalAdNetwork::LoadFeedAd(const AdSlot& slot, engine::Shared<IFeedAdListener> l) {
    const Outcome o = DecideLoad(AdFormat::Feed, slot);
    if (o.error) {
        sdk_.Post([l, o] { l->OnError(o.error, o.message); }, o.delay);
        return;
    }
    std::vector<engine::Shared<FeedAd>> ads;
    // Each ad is a separate handle with its own title, though they share the slot.
    for (int i = 0; i < slot.adCount(); ++i)
        ads.push_back(MakeAd<FeedAd>(AdFormat::Feed, slot));
    sdk_.Post([l, ads] { l->OnFeedAdLoad(ads); }, o.delay);
}

// ---- videos ----

void LocalAdNetwork::StartVideo(AdFormat format, const engine::Shared<AdHandle>& ad) {
    // Callers must have checked that no video is up and that the ad is unused, since video_ is
    // overwritten here. The slot id and title are copied because the ad is held weakly.
    Video v;
    v.format = format;
    v.ad = ad;
    v.codeId = ad->codeId();
    v.title = ad->title;
    v.duration = ad->videoSeconds > 0 ? ad->videoSeconds : settings_.For(format).duration;
    // Whether playback fails is drawn once at the start. A 30-second video that is to fail does so
    // at 15 seconds; -1 means it plays through.
    v.failAt = Draw(settings_.For(format).playError) ? v.duration * 0.5 : -1;
    v.shownFrame = runtime_.time().frameCount;
    video_ = v;
    // From now on the show methods refuse this ad, however the video ends.
    ad->MarkShown();
    Note(std::string(format == AdFormat::Reward ? "rewarded" : "full-screen") +
         " video for slot \"" + v.codeId + "\" is on screen");
}

void LocalAdNetwork::ShowRewardVideoAd(const engine::Shared<RewardVideoAd>& ad) {
    // Refused with a log line only: the listener hears nothing, unlike the case below.
    if (ad->disposed() || ad->shown()) {
        engine::Log::Warning("local ad network: a rewarded video plays once; this one is " +
                             std::string(ad->disposed() ? "disposed" : "used up"));
        return;
    }
    if (video_) {
        // The player can only watch one; the game hears that this one could not play.
        engine::Log::Warning("local ad network: a video is already on screen");
        // The ad is used up although it never played, so showing it again later is refused above.
        ad->MarkShown();
        PostToListener(sdk_, ad,
                       [](IRewardAdInteractionListener& l, RewardVideoAd&) { l.OnVideoError(); });
        return;
    }
    StartVideo(AdFormat::Reward, ad);
    PostToListener(sdk_, ad, [](IRewardAdInteractionListener& l, RewardVideoAd&) { l.OnAdShow(); });
}

void LocalAdNetwork::ShowFullScreenVideoAd(const engine::Shared<FullScreenVideoAd>& ad) {
    if (ad->disposed() || ad->shown()) {
        engine::Log::Warning("local ad network: a full-screen video plays once; this one is " +
                             std::string(ad->disposed() ? "disposed" : "used up"));
        return;
    }
    if (video_) {
        engine::Log::Warning("local ad network: a video is already on screen");
        // As for rewarded videos, the attempt spends the ad and the video already on screen
        // carries on.
        ad->MarkShown();
        PostToListener(sdk_, ad, [](IFullScreenVideoAdInteractionListener& l, FullScreenVideoAd&) {
            l.OnVideoError();
        });
        return;
    }
    StartVideo(AdFormat::FullScreenVideo, ad);
    PostToListener(sdk_, ad, [](IFullScreenVideoAdInteractionListener& l, FullScreenVideoAd&) {
        l.OnAdShow();
    });
}

void LocalAdNetwork::CloseVideo() {
    if (!video_)
        return;
    // A copy, because the reset below destroys the original while its fields are still needed. The
    // screen is freed first, so another video can start before the posted calls arrive.
    const Video v = *video_;
    video_.reset();
    auto ad = v.ad.lock();
    // With the ad gone there is no listener left to tell; the overlay has already been taken down.
    if (!ad)
        return;
    Note("video for slot \"" + v.codeId + "\" closed " + (v.completed ? "after its end" : "early"));
    if (v.format == AdFormat::Reward) {
        PostToListener(sdk_, engine::StaticCast<RewardVideoAd>(ad),
                       [](IRewardAdInteractionListener& l, RewardVideoAd&) { l.OnAdClose(); });
    } else {
        auto video = engine::StaticCast<FullScreenVideoAd>(ad);
        // Only full-screen videos report a skip, and it is posted ahead of OnAdClose. A rewarded
        // video closed early gets OnAdClose without a preceding OnRewardVerify.
        if (!v.completed)
            PostToListener(sdk_, video,
                           [](IFullScreenVideoAdInteractionListener& l, FullScreenVideoAd&) {
                               l.OnSkippedVideo();
                           });
        PostToListener(
            sdk_, video,
            [](IFullScreenVideoAdInteractionListener& l, FullScreenVideoAd&) { l.OnAdClose(); });
    }
}

void LocalAdNetwork::ClickVideo() {
    // A click is only reported: the video stays up and keeps playing.
    if (!video_)
        return;
    auto ad = video_->ad.lock();
    if (!ad)
        return;
    if (video_->format == AdFormat::Reward) {
        PostToListener(
            sdk_, engine::StaticCast<RewardVideoAd>(ad),
            [](IRewardAdInteractionListener& l, RewardVideoAd&) { l.OnAdVideoBarClick(); });
    } else {
        PostToListener(sdk_, engine::StaticCast<FullScreenVideoAd>(ad),
                       [](IFullScreenVideoAdInteractionListener& l, FullScreenVideoAd&) {
                           l.OnAdVideoBarClick();
                       });
    }
}

// ---- banners ----

void LocalAdNetwork::ShowExpressBannerAd(const engine::JavaObject& activity,
                                         const engine::Shared<ExpressAd>& ad) {
    const AdSlot& slot = ad->slot();
    // An accepted width of 0 or less falls back to 600. A slot that gives only a width of 320 gets
    // a height of 320 x 0.15 = 48. These sizes are reported to the listener; the strip on screen
    // is placed by AdOverlayLayout.
    const float width = slot.expressViewAcceptedWidth() > 0 ? slot.expressViewAcceptedWidth() : 600;
    // A height of 0 lets the banner keep its own shape, 600 x 90.
    const float height =
        slot.expressViewAcceptedHeight() > 0 ? slot.expressViewAcceptedHeight() : width * 0.15f;
    ad->MarkShown();
    const bool noActivity = !activity;
    // Without an activity the chance is not drawn, so that failure leaves the random sequence
    // untouched. Either failure leaves a banner already on screen in place.
    if (noActivity || Draw(settings_.For(AdFormat::Banner).renderError)) {
        const std::string why = noActivity ? "there is no activity to show it in"
                                           : "the test banner could not be drawn";
        Note("banner for slot \"" + ad->codeId() + "\" failed to render: " + why);
        PostToListener(sdk_, ad, [why](IExpressAdInteractionListener& l, ExpressAd& a) {
            l.OnAdViewRenderError(a, AdErrorCodes::kRenderFailed, why);
        });
        return;
    }
    Banner b;
    b.ad = ad;
    b.codeId = ad->codeId();
    // Replaces a banner that is already up, whose listener is not told. The new one starts at
    // creative 0 with its rotation timer at zero.
    banner_ = b;
    Note("banner for slot \"" + b.codeId + "\" is on screen");
    PostToListener(sdk_, ad, [width, height](IExpressAdInteractionListener& l, ExpressAd& a) {
        l.OnAdViewRenderSucc(a, width, height);
    });
    PostToListener(sdk_, ad, [](IExpressAdInteractionListener& l, ExpressAd& a) { l.OnAdShow(a); });
}

void LocalAdNetwork::DestroyExpressAd(const engine::Shared<ExpressAd>& ad) {
    // Destroying an ad other than the one on screen must not take the current banner down.
    if (banner_ && banner_->ad.lock() == ad)
        banner_.reset();
}

const LocalAdNetwork::Banner* LocalAdNetwork::banner() const {
    return BannerVisible() ? &*banner_ : nullptr;
}

bool LocalAdNetwork::BannerVisible() const {
    if (!banner_)
        return false;
    // banner_ can outlast its ad by a moment: once the ad is released or disposed it counts as
    // invisible here, and the next Update clears it. Callers therefore ask this method rather than
    // testing banner_.
    auto ad = banner_->ad.lock();
    return ad && !ad->disposed();
}

void LocalAdNetwork::CloseBanner() {
    if (!BannerVisible())
        return;
    // Not null, as BannerVisible has just checked. This local reference keeps the ad usable for
    // the log and the post after banner_ is cleared.
    auto ad = banner_->ad.lock();
    banner_.reset();
    Note("banner for slot \"" + ad->codeId() + "\" closed by the player");
    PostToListener(sdk_, ad,
                   [](IExpressAdInteractionListener& l, ExpressAd& a) { l.OnAdClose(a); });
}

void LocalAdNetwork::DislikeBanner() {
    if (!BannerVisible())
        return;
    auto ad = banner_->ad.lock();
    banner_.reset();
    Note("banner for slot \"" + ad->codeId() + "\": the player is not interested");
    // Goes around PostToListener, which reaches only the interaction listener. The choice takes
    // the banner down but posts no OnAdClose, so a game that waits for the banner to go must
    // listen to both. The index is 0 because only one reason is offered.
    sdk_.PostFor(ad, [](ExpressAd& live) {
        if (auto dislike = live.dislikeListener())
            dislike->OnSelected(0, kDislikeReason);
    });
}

void LocalAdNetwork::ClickBanner() {
    // The banner stays up after a click.
    if (!BannerVisible())
        return;
    PostToListener(sdk_, banner_->ad.lock(),
                   [](IExpressAdInteractionListener& l, ExpressAd& a) { l.OnAdClicked(a); });
}

// ---- frame ----

void LocalAdNetwork::Update() {
    // Unscaled time, so slow motion in the game does not stretch videos or banner rotation.
    const double dt = runtime_.time().unscaledDeltaTime;
    // The banner is handled before the video's early returns, so it keeps rotating with no video,
    // under a video, or while the game is paused.
    if (banner_) {
        if (!BannerVisible()) {
            banner_.reset();
        } else if (auto ad = banner_->ad.lock(); ad->slideIntervalTime() > 0) {
            banner_->sinceRotation += dt;
            const double every = ad->slideIntervalTime() / 1000.0;
            if (banner_->sinceRotation >= every) {
                // Starts again from zero rather than carrying the rest over, so one long frame
                // advances a single creative. An interval of 30000 ms changes it once 30 seconds
                // have built up.
                banner_->sinceRotation = 0;
                ++banner_->creative;
            }
        }
    }

    if (!video_)
        return;
    auto ad = video_->ad.lock();
    // A video whose ad was released or disposed disappears without any listener call.
    if (!ad || ad->disposed()) {
        video_.reset();
        return;
    }
    // The frame that put the video up does not count towards it; a paused game pauses it.
    if (video_->shownFrame == runtime_.time().frameCount || runtime_.paused())
        return;
    Video& v = *video_;
    v.elapsed += dt;

    // Tested before the end of the video: a single long frame that passes both the failure point
    // and the duration counts as a failure, and no reward follows.
    if (v.failAt >= 0 && !v.completed && v.elapsed >= v.failAt) {
        Note("video for slot \"" + v.codeId + "\" failed while playing");
        // v refers into video_, so the format is saved before the reset and v must not be used
        // after it.
        const AdFormat format = v.format;
        video_.reset();
        if (format == AdFormat::Reward) {
            PostToListener(
                sdk_, engine::StaticCast<RewardVideoAd>(ad),
                [](IRewardAdInteractionListener& l, RewardVideoAd&) { l.OnVideoError(); });
        } else {
            PostToListener(sdk_, engine::StaticCast<FullScreenVideoAd>(ad),
                           [](IFullScreenVideoAdInteractionListener& l, FullScreenVideoAd&) {
                               l.OnVideoError();
                           });
        }
        return;
    }

    if (!v.completed && v.elapsed >= v.duration) {
        // Makes the completion calls go out once, although the finished video may stay on screen
        // for many frames.
        v.completed = true;
        v.elapsed = v.duration;
        Note("video for slot \"" + v.codeId + "\" played to its end");
        if (v.format == AdFormat::Reward) {
            auto reward = engine::StaticCast<RewardVideoAd>(ad);
            PostToListener(sdk_, reward, [](IRewardAdInteractionListener& l, RewardVideoAd&) {
                l.OnVideoComplete();
            });
            // The one place that grants the reward, reached only when playback gets to its end.
            // Posted after OnVideoComplete, with the amount and name taken from the ad's slot on
            // delivery.
            PostToListener(sdk_, reward, [](IRewardAdInteractionListener& l, RewardVideoAd& a) {
                l.OnRewardVerify(true, a.slot().rewardAmount(), a.slot().rewardName());
            });
        } else {
            PostToListener(sdk_, engine::StaticCast<FullScreenVideoAd>(ad),
                           [](IFullScreenVideoAdInteractionListener& l, FullScreenVideoAd&) {
                               l.OnVideoComplete();
                           });
        }
    }
    // A negative autoClose leaves the finished video up until the player closes it. With 0 it
    // closes in the frame in which it ends; with 2 it closes once two seconds have passed.
    const double autoClose = settings_.For(v.format).autoClose;
    if (v.completed && autoClose >= 0) {
        // Counted from the end, in the same real seconds as the video.
        v.sinceEnd += dt;
        // CloseVideo destroys the object v refers to, so nothing may use v after this.
        if (v.sinceEnd >= autoClose)
            CloseVideo();
    }
}

// ---- input ----

bool LocalAdNetwork::OnOverlay(const engine::Vector2& point) const {
    // The video claims the whole screen, including points that hit none of its buttons, so no
    // touch falls through to the game.
    if (video_)
        return true;
    return BannerVisible() && Layout().banner.Contains(point);
}

LocalAdNetwork::Button LocalAdNetwork::ButtonAt(const engine::Vector2& p) const {
    const AdOverlayLayout l = Layout();
    // While a video is up the banner below it cannot be hit. The smaller buttons are tested before
    // the area around them, so a point on a close button is not taken for a click on the ad.
    if (video_) {
        if (l.videoClose.Contains(p))
            return Button::VideoClose;
        if (l.videoPicture.Contains(p))
            return Button::VideoPicture;
        return Button::None;
    }
    if (BannerVisible() && l.banner.Contains(p)) {
        if (l.bannerClose.Contains(p))
            return Button::BannerClose;
        if (l.bannerDislike.Contains(p))
            return Button::BannerDislike;
        return Button::BannerBody;
    }
    return Button::None;
}

void LocalAdNetwork::Click(Button button) {
    switch (button) {
        case Button::VideoClose:
            CloseVideo();
            break;
        case Button::VideoPicture:
            ClickVideo();
            break;
        case Button::BannerClose:
            CloseBanner();
            break;
        case Button::BannerDislike:
            DislikeBanner();
            break;
        case Button::BannerBody:
            ClickBanner();
            break;
        case Button::None:
            break;
    }
}

void LocalAdNetwork::HandleInput() {
    // Works only on the touches the input service has set aside for overlays, which OnOverlay
    // helps to select.
    auto* input = runtime_.Find<engine::Input>();
    if (!input)
        return;
    // A button acts when the press and the release both land on it.
    for (const engine::Touch& t : input->overlayTouches()) {
        // Presses are kept by finger, so several fingers can hold different buttons at once.
        auto press = std::find_if(presses_.begin(), presses_.end(),
                                  [&](const Press& p) { return p.fingerId == t.fingerId; });
        switch (t.phase) {
            case engine::TouchPhase::Began:
                // A press that hits no button is stored as None; a repeated start for the same
                // finger keeps the first one.
                if (press == presses_.end())
                    presses_.push_back({t.fingerId, ButtonAt(t.position)});
                break;
            case engine::TouchPhase::Ended:
                if (press != presses_.end()) {
                    // Copied because the erase invalidates press. The entry is removed before the
                    // click acts, whether or not the release counts.
                    const Button pressed = press->button;
                    presses_.erase(press);
                    // The button is looked up again against what is on screen now. If a video has
                    // covered the banner since the press on its close button, the release no
                    // longer matches and nothing is closed.
                    if (pressed != Button::None && ButtonAt(t.position) == pressed)
                        Click(pressed);
                }
                break;
            case engine::TouchPhase::Canceled:
                // A canceled touch is forgotten, so it cannot click anything.
                if (press != presses_.end())
                    presses_.erase(press);
                break;
            case engine::TouchPhase::Moved:
            case engine::TouchPhase::Stationary:
                break;
        }
    }
}

// ---- screen ----

engine::Vector2 LocalAdNetwork::ScreenSize() const {
    if (auto* painter = runtime_.Find<engine::Painter2D>()) {
        const engine::Vector2 size = painter->ScreenSize();
        // A painter that reports a zero width or height is treated like a missing one, which keeps
        // the layout from collapsing.
        if (size.x > 0 && size.y > 0)
            return size;
    }
    return engine::Screen::Instance().size();
}

void LocalAdNetwork::Render() {
    auto* painter = runtime_.Find<engine::Painter2D>();
    if (!painter)
        return;
    const AdOverlayLayout layout = Layout();
    // The banner is drawn first so that the video covers it. banner() returns null for a released
    // or disposed ad, so such a banner is not drawn even before Update clears it.
    if (const Banner* b = banner())
        AdOverlayView::DrawBanner(*painter, layout, *b);
    if (video_)
        AdOverlayView::DrawVideo(*painter, layout, *video_);
}

}  // namespace services
