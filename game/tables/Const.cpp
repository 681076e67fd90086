/*
 * Holds the device id and advertising settings for a run in one Const object owned by the runtime.
 * The constructor fills both, and the static accessors reach them through Values(). They return
 * references into that object, so a result must not outlive it.
 */
#include "game/tables/Const.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/run/Runtime.h"
#include "game/tables/ConfigManager.h"

void Const::AdsSettings::Describe(engine::FieldList<AdsSettings>& f) {
    // The chained calls each pair a JSON key with the field it fills; a key that is absent from
    // the asset leaves its string or list empty.
    f("csjAdsAppId", &AdsSettings::csjAdsAppId)("csjAdsAppKey", &AdsSettings::csjAdsAppKey)(
        "csjAdsBannerIdList", &AdsSettings::csjAdsBannerIdList)(
        "csjAdsRewardIdList", &AdsSettings::csjAdsRewardIdList)("csjAdsVideoIdList",
                                                                &AdsSettings::csjAdsVideoIdList)(
        "csjAdsDrawIdList", &AdsSettings::csjAdsDrawIdList)("csjAdsSplashId",
                                                            &AdsSettings::csjAdsSplashId);
}

Const::Const(engine::Runtime& runtime)
    : deviceId_(runtime.Get<engine::Device>().deviceUniqueIdentifier()) {
    // GetConfig is static and loads the asset itself, so this does not depend on
    // ConfigManager::Init having run.
    if (auto settings = Manager::ConfigManager::GetConfig<AdsSettings>("AdsSettings")) {
        ads_ = std::move(*settings);
    } else {
        // ads_ stays default-constructed here, so the accessors still work and return empty
        // strings and lists.
        runtime.log().Write(engine::LogLevel::Error,
                            "Config/AdsSettings could not be loaded, no ad slots are configured");
    }
}

const Const& Const::Values() {
    return engine::Runtime::Current().Get<Const>();
}

const std::string& Const::deviceId() {
    return Values().deviceId_;
}
const std::string& Const::csjAdsAppId() {
    return Values().ads_.csjAdsAppId;
}
const std::string& Const::csjAdsAppKey() {
    return Values().ads_.csjAdsAppKey;
}
const std::vector<std::string>& Const::csjAdsBannerIdList() {
    return Values().ads_.csjAdsBannerIdList;
}
const std::vector<std::string>& Const::csjAdsRewardIdList() {
    return Values().ads_.csjAdsRewardIdList;
}
const std::vector<std::string>& Const::csjAdsVideoIdList() {
    return Values().ads_.csjAdsVideoIdList;
}
const std::vector<std::string>& Const::csjAdsDrawIdList() {
    return Values().ads_.csjAdsDrawIdList;
}
const std::string& Const::csjAdsSplashId() {
    return Values().ads_.csjAdsSplashId;
}
