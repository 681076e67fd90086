/*
 * Listener fakes that turn ad callbacks into short words in one CallLog, so a test can check what
 * arrived and in which order. A test makes a log, hands listeners built on it to the load and show
 * calls, and reads the log afterwards. The reward, full-screen video and banner load fakes also
 * keep the delivered ads, which the test needs for the next step. The log is held by reference
 * throughout, so it must outlive the listeners.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Function.h"
#include "engine/core/Shared.h"
#include "engine/run/Runtime.h"
#include "services/adsdk/DrawFeedAd.h"
#include "services/adsdk/ExpressAd.h"
#include "services/adsdk/FeedAd.h"
#include "services/adsdk/FullScreenVideoAd.h"
#include "services/adsdk/IDislikeInteractionListener.h"
#include "services/adsdk/IDrawFeedAdListener.h"
#include "services/adsdk/IExpressAdInteractionListener.h"
#include "services/adsdk/IExpressAdListener.h"
#include "services/adsdk/IFeedAdListener.h"
#include "services/adsdk/IFullScreenVideoAdInteractionListener.h"
#include "services/adsdk/IFullScreenVideoAdListener.h"
#include "services/adsdk/IRewardAdInteractionListener.h"
#include "services/adsdk/IRewardVideoAdListener.h"
#include "services/adsdk/ISplashAdListener.h"
#include "services/adsdk/RewardVideoAd.h"
#include "services/adsdk/SplashAd.h"

namespace adtest {

// Every listener call of a test, in arrival order, as short words ("reward.load",
// "play.complete", "banner.error -2"), and a check that no call arrives inside another.
struct CallLog {
    std::vector<std::string> calls;
    // Number of Scope objects alive at the moment; back to 0 once the outermost handler returns.
    int depth = 0;
    // Counts handlers that opened a Scope while another was still open. It never goes down, so a
    // test can check it for 0 at the end.
    int nested = 0;

    void Add(const std::string& call) { calls.push_back(call); }
    // Compares whole entries, so "banner.error" does not match a logged "banner.error -2"; the
    // code has to be part of the question.
    bool Has(const std::string& call) const {
        for (const auto& c : calls)
            if (c == call)
                return true;
        return false;
    }
    // Puts the separator before an entry once there is text already, so "reward.load" and
    // "reward.cached" give "reward.load, reward.cached" and an empty log gives an empty string.
    std::string Joined() const {
        std::string s;
        for (const auto& c : calls)
            s += (s.empty() ? "" : ", ") + c;
        return s;
    }
};

// Counts nesting while a listener call runs.
class Scope {
public:
    // The test comes before the increment, so an outermost call sees depth 0 and is not counted.
    // If a second handler runs inside it, that one sees depth 1, raises nested to 1 and depth to
    // 2.
    explicit Scope(CallLog& log) : log_(log) {
        if (log_.depth > 0)
            ++log_.nested;
        ++log_.depth;
    }
    // Undone in the destructor so that depth is restored however the handler is left, and only
    // after a hook such as onLoad has returned.
    ~Scope() { --log_.depth; }

private:
    CallLog& log_;
};

// Keeps the loaded ad for the test and can run a hook at the moment of loading.
struct RewardLoad : services::IRewardVideoAdListener {
    explicit RewardLoad(CallLog& l) : log(l) {}
    CallLog& log;
    // Null until OnRewardVideoAdLoad runs, so a test can wait on it; the shared handle keeps the
    // ad alive after the callback returns.
    engine::Shared<services::RewardVideoAd> ad;
    // Optional; runs inside the load callback, after ad is set and the word is logged. The Scope
    // is still open then, so a scoped handler called directly from the hook counts as nested.
    engine::Function<void(RewardLoad&)> onLoad;
    // Only the code goes into the log, as in "reward.error -2"; the message text is dropped.
    void OnError(int code, const std::string&) override {
        Scope s(log);
        log.Add("reward.error " + std::to_string(code));
    }
    void OnRewardVideoAdLoad(engine::Shared<services::RewardVideoAd> a) override {
        Scope s(log);
        ad = a;
        log.Add("reward.load");
        if (onLoad)
            onLoad(*this);
    }
    void OnRewardVideoCached() override {
        Scope s(log);
        log.Add("reward.cached");
    }
    // Logs the word without storing the ad, so the ad field keeps its earlier value.
    void OnExpressRewardVideoAdLoad(engine::Shared<services::RewardVideoAd>) override {
        log.Add("reward.expressLoad");
    }
};

struct RewardPlay : services::IRewardAdInteractionListener {
    explicit RewardPlay(CallLog& l) : log(l) {}
    CallLog& log;
    // Optional; called after "play.close" is logged and with the Scope still open, so a test can
    // start its next step from within the close callback.
    engine::Function<void()> onClose;
    void OnAdShow() override {
        Scope s(log);
        log.Add("play.show");
    }
    void OnAdVideoBarClick() override {
        Scope s(log);
        log.Add("play.click");
    }
    void OnAdClose() override {
        Scope s(log);
        log.Add("play.close");
        if (onClose)
            onClose();
    }
    void OnVideoComplete() override {
        Scope s(log);
        log.Add("play.complete");
    }
    void OnVideoError() override {
        Scope s(log);
        log.Add("play.error");
    }
    void OnRewardVerify(bool verify, int amount, const std::string& name) override {
        Scope s(log);
        // For true, 5 and "coin" the entry reads "play.verify true 5 coin". The std::string around
        // the choice is needed because two plain character pointers cannot be added.
        log.Add("play.verify " + std::string(verify ? "true " : "false ") + std::to_string(amount) +
                " " + name);
    }
};

// The full-screen counterpart of RewardLoad, with the same way of keeping the ad but no hook.
struct VideoLoad : services::IFullScreenVideoAdListener {
    explicit VideoLoad(CallLog& l) : log(l) {}
    CallLog& log;
    engine::Shared<services::FullScreenVideoAd> ad;
    void OnError(int code, const std::string&) override {
        Scope s(log);
        log.Add("video.error " + std::to_string(code));
    }
    void OnFullScreenVideoAdLoad(engine::Shared<services::FullScreenVideoAd> a) override {
        Scope s(log);
        ad = a;
        log.Add("video.load");
    }
    void OnFullScreenVideoCached() override {
        Scope s(log);
        log.Add("video.cached");
    }
    void OnExpressFullScreenVideoAdLoad(engine::Shared<services::FullScreenVideoAd>) override {
        log.Add("video.expressLoad");
    }
};

// Uses the same "play." words as RewardPlay, so entries from the two cannot be told apart in a
// shared log; "play.skipped" exists only here.
struct VideoPlay : services::IFullScreenVideoAdInteractionListener {
    explicit VideoPlay(CallLog& l) : log(l) {}
    CallLog& log;
    void OnAdShow() override {
        Scope s(log);
        log.Add("play.show");
    }
    void OnAdVideoBarClick() override {
        Scope s(log);
        log.Add("play.click");
    }
    void OnAdClose() override {
        Scope s(log);
        log.Add("play.close");
    }
    void OnVideoComplete() override {
        Scope s(log);
        log.Add("play.complete");
    }
    void OnSkippedVideo() override {
        Scope s(log);
        log.Add("play.skipped");
    }
    void OnVideoError() override {
        Scope s(log);
        log.Add("play.error");
    }
};

struct BannerLoad : services::IExpressAdListener {
    explicit BannerLoad(CallLog& l) : log(l) {}
    CallLog& log;
    // Empty until a load succeeds with at least one ad. Each load replaces the list rather than
    // adding to it.
    std::vector<engine::Shared<services::ExpressAd>> ads;
    void OnError(int code, const std::string&) override {
        Scope s(log);
        log.Add("banner.error " + std::to_string(code));
    }
    void OnExpressAdLoad(std::vector<engine::Shared<services::ExpressAd>> a) override {
        Scope s(log);
        ads = a;
        // The count is part of the word: one ad logs "banner.load 1", and an empty delivery would
        // log "banner.load 0" and leave ads empty.
        log.Add("banner.load " + std::to_string(a.size()));
    }
};

struct BannerShow : services::IExpressAdInteractionListener {
    explicit BannerShow(CallLog& l) : log(l) {}
    CallLog& log;
    void OnAdViewRenderSucc(services::ExpressAd&, float w, float h) override {
        Scope s(log);
        // The casts cut off fractions, so 600.9 by 90.5 is logged as "banner.rendered 600x90".
        log.Add("banner.rendered " + std::to_string(static_cast<int>(w)) + "x" +
                std::to_string(static_cast<int>(h)));
    }
    void OnAdViewRenderError(services::ExpressAd&, int code, const std::string&) override {
        Scope s(log);
        log.Add("banner.renderError " + std::to_string(code));
    }
    void OnAdShow(services::ExpressAd&) override {
        Scope s(log);
        log.Add("banner.show");
    }
    void OnAdClicked(services::ExpressAd&) override {
        Scope s(log);
        log.Add("banner.click");
    }
    void OnAdClose(services::ExpressAd&) override {
        Scope s(log);
        log.Add("banner.close");
    }
};

// Logs the chosen index and reason together, for example "dislike.selected 1 reason", so one entry
// checks both.
struct Dislike : services::IDislikeInteractionListener {
    explicit Dislike(CallLog& l) : log(l) {}
    CallLog& log;
    void OnSelected(int index, const std::string& reason) override {
        Scope s(log);
        log.Add("dislike.selected " + std::to_string(index) + " " + reason);
    }
    void OnCancel() override {
        Scope s(log);
        log.Add("dislike.cancel");
    }
};

// Records the outcome only; the splash ad handed over is not kept.
struct SplashLoad : services::ISplashAdListener {
    explicit SplashLoad(CallLog& l) : log(l) {}
    CallLog& log;
    void OnError(int code, const std::string&) override {
        log.Add("splash.error " + std::to_string(code));
    }
    void OnSplashAdLoad(engine::Shared<services::SplashAd>) override { log.Add("splash.load"); }
};

struct DrawLoad : services::IDrawFeedAdListener {
    explicit DrawLoad(CallLog& l) : log(l) {}
    CallLog& log;
    void OnError(int code, const std::string&) override {
        log.Add("draw.error " + std::to_string(code));
    }
    // Only the number of ads is recorded; the handles go away with the parameter.
    void OnDrawFeedAdLoad(std::vector<engine::Shared<services::DrawFeedAd>> a) override {
        log.Add("draw.load " + std::to_string(a.size()));
    }
};

struct FeedLoad : services::IFeedAdListener {
    explicit FeedLoad(CallLog& l) : log(l) {}
    CallLog& log;
    void OnError(int code, const std::string&) override {
        log.Add("feed.error " + std::to_string(code));
    }
    void OnFeedAdLoad(std::vector<engine::Shared<services::FeedAd>> a) override {
        log.Add("feed.load " + std::to_string(a.size()));
    }
};

}  // namespace adtest
