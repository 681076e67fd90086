#pragma once

#include <string>

#include "engine/device/JavaStandInObject.h"

namespace services {

// The desktop side of an "android.net.Uri" made by its static "parse".
class UriStandIn : public engine::JavaStandInObject {
public:
    static constexpr const char* kClassName = "android.net.Uri";

    explicit UriStandIn(std::string text);

    std::string text;
};

}  // namespace services
