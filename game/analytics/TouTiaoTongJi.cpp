#include "game/analytics/TouTiaoTongJi.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/JavaBridge.h"
#include "engine/run/Runtime.h"
#include "engine/run/SceneInstance.h"
#include "services/analytics/AnalyticsService.h"

ENGINE_REGISTER_COMPONENT(TouTiaoTongJi)

namespace {

constexpr auto kReplace = nlohmann::ordered_json::error_handler_t::replace;

}  // namespace

TouTiaoTongJi& TouTiaoTongJi::Instance() {
    return engine::SceneInstance<TouTiaoTongJi>::Get();
}

void TouTiaoTongJi::Awake() {
    engine::SceneInstance<TouTiaoTongJi>::Register(this);
}

void TouTiaoTongJi::Init() {
    js = engine::JavaClass(services::AnalyticsService::kClassName);
    jo = js.CallStatic<engine::JavaObject>("Instance", gameObject()->name);
    if (!jo)
        engine::Log::Error("analytics: the bridge class gave no object; no report will be sent");
}

bool TouTiaoTongJi::GetIsInit() {
    if (isInit)
        return true;
    // Without the bridge object there is nobody to ask; asking a null object every frame
    // would only fill the log.
    engine::JavaBridge* bridge = engine::JavaBridge::CurrentOrNull();
    if (!jo || !bridge)
        return false;
    // Asked every frame until the first "yes": the poll path keeps that free of allocations.
    static const engine::JavaValue kYes("yes");
    if (bridge->Poll(jo.standIn(), "GetIsReady") != kYes)
        return false;
    isInit = true;
    jo.Call("setUserUniqueID", engine::Device::Instance().deviceUniqueIdentifier());
    return true;
}

void TouTiaoTongJi::OnApplicationPause(bool paused) {
    jo.Call(paused ? "onPause" : "onResume");
}

std::string TouTiaoTongJi::ValidUtf8(std::string_view text) {
    // The serializer's replacement is the one the parameters get, so a name and a value with the
    // same bad bytes come out alike.
    const std::string quoted =
        nlohmann::ordered_json(std::string(text)).dump(-1, ' ', false, kReplace);
    return nlohmann::ordered_json::parse(quoted).get<std::string>();
}

std::string TouTiaoTongJi::ParamText(const EventParams& param) {
    if (param.empty())
        return "null";
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : param)
        object[key] = value;
    return object.dump(-1, ' ', false, kReplace);
}

void TouTiaoTongJi::EventLog(std::string_view name, const EventParams& param) {
    if (!GetIsInit())
        return;
    const std::string eventName = ValidUtf8(name);
    const std::string json = ParamText(param);
    engine::Log::Error("自定义事件:", eventName);
    engine::Log::Error("自定义事件内容:", json);
    jo.Call("EventLog", eventName, json);
}
