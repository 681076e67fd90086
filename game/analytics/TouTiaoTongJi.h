#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/device/JavaClass.h"
#include "engine/device/JavaObject.h"

// A report's parameters: text keys and values, in the order they were added.
using EventParams = std::vector<std::pair<std::string, std::string>>;

// The bridge to the analytics service on the Android side: holds the service's bridge object,
// tells whether the service is ready, passes the application's pause and resume on, and hands
// over each report as a name and a JSON text. Nothing is queued here: a report made while the
// service is not ready is not sent.
class TouTiaoTongJi : public engine::ComponentOf<TouTiaoTongJi> {
public:
    // The one of the scene, made by the driver at start-up.
    static TouTiaoTongJi& Instance();

    // True from the service's first "yes" on, for the rest of the run.
    engine::Transient<bool> isInit = false;
    engine::JavaClass js{""};
    engine::Transient<engine::JavaObject> jo;

    // Asks the bridge class for its object, giving it this object's name.
    void Init();
    // Asks the service while it has not said "yes"; on the first "yes" it is given the device's
    // identifier.
    bool GetIsInit();
    // Sends the report when the service is ready. Bytes that are not UTF-8 in the name or the
    // parameters are replaced, so that the report still goes out and the Android side is never
    // handed text it cannot take.
    void EventLog(std::string_view name, const EventParams& param);

    // The parameters as the service takes them: a JSON object without white space, every value
    // a string; none at all is the JSON text null.
    static std::string ParamText(const EventParams& param);
    // text with every ill-formed UTF-8 sequence replaced by U+FFFD.
    static std::string ValidUtf8(std::string_view text);

    void Awake() override;
    void OnApplicationPause(bool paused) override;
};
