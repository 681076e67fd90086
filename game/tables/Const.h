#pragma once

#include <string>
#include <vector>

namespace engine {
class Runtime;
template <class T>
class FieldList;
}  // namespace engine

// Settings fixed for the whole run: the device id and the advertising deployment settings. The
// advertising values are deployment settings and come from the configuration Config/AdsSettings
// (members named as the accessors below), read once when Const is first used in a run. A missing
// member leaves that setting empty; a missing or unreadable file leaves them all empty, with a log
// line, and the game then requests no ads.
class Const {
public:
    // Seconds that must pass after a full-screen video began before the next one may show.
    static constexpr int interstitiaTime = 90;

    static const std::string& deviceId();
    static const std::string& csjAdsAppId();
    static const std::string& csjAdsAppKey();
    static const std::vector<std::string>& csjAdsBannerIdList();
    static const std::vector<std::string>& csjAdsRewardIdList();
    static const std::vector<std::string>& csjAdsVideoIdList();
    static const std::vector<std::string>& csjAdsDrawIdList();
    static const std::string& csjAdsSplashId();

    // The per-run instance; reached through the accessors above.
    explicit Const(engine::Runtime& runtime);

    struct AdsSettings {
        std::string csjAdsAppId;
        std::string csjAdsAppKey;
        std::vector<std::string> csjAdsBannerIdList;
        std::vector<std::string> csjAdsRewardIdList;
        std::vector<std::string> csjAdsVideoIdList;
        std::vector<std::string> csjAdsDrawIdList;
        std::string csjAdsSplashId;
        static void Describe(engine::FieldList<AdsSettings>& f);
    };

private:
    static const Const& Values();

    std::string deviceId_;
    AdsSettings ads_;
};
