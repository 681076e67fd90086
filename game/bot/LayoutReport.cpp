/*
 * Collects the screen rectangles of the play area's parts from whatever placed each one, then
 * writes them as JSON with every coordinate rounded to hundredths.
 */
#include "game/bot/LayoutReport.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/run/Runtime.h"
#include "engine/ui/Canvas.h"
#include "game/play/TrayFraming.h"
#include "game/props/PropUI.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITop.h"
#include "services/adsdk/AdSdk.h"
#include "services/adsdk/LocalAdNetwork.h"

namespace {

engine::Rect Drawn(const engine::Component* part) {
    engine::Rect r;
    if (!part || !engine::Canvas::DrawnRectOf(part->gameObject(), r))
        return {};
    return r;
}

// Hundredths of a pixel are plenty, and keep the numbers short.
double Short(float v) {
    // Divided as a double, so 12.3456 goes through 1235 and prints as 12.35; a float quotient
    // widened for the JSON would show extra digits.
    return std::round(static_cast<double>(v) * 100) / 100;
}

nlohmann::ordered_json RectJson(const engine::Rect& r) {
    // Four plain numbers in braces make a JSON array, in the order x, y, width, height.
    return {Short(r.x), Short(r.y), Short(r.width), Short(r.height)};
}

}  // namespace

LayoutReport LayoutReport::Measure() {
    LayoutReport report;
    report.window = engine::Screen::Instance().size();
    report.tray = TrayFraming::Instance().TrayScreenRect();
    const UIManager* ui = UIManager::Instance();
    report.hud = Drawn(ui->_uiTop);
    report.props = Drawn(ui->propUI);
    // With no ad SDK in the runtime, or a network other than the local one, the banner stays
    // empty.
    if (auto* sdk = engine::Runtime::Current().Find<services::AdSdk>()) {
        const auto* local = dynamic_cast<const services::LocalAdNetwork*>(&sdk->network());
        if (local && local->banner())
            report.banner = local->Layout().banner;
    }
    return report;
}

nlohmann::ordered_json LayoutReport::ToJson() const {
    // The ordered type keeps keys as inserted, so the assignments below fix the output order.
    nlohmann::ordered_json j;
    j["window"] = {Short(window.x), Short(window.y)};
    j["tray"] = RectJson(tray);
    j["hud"] = RectJson(hud);
    j["props"] = RectJson(props);
    j["banner"] = RectJson(banner);
    return j;
}
