#include "engine/ui/CanvasSpace.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/run/Runtime.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {

// Kept for the run, so that asking every frame allocates nothing.
struct PointerHits {
    std::vector<RaycastResult> results;
};

}  // namespace

bool IsPointerOverInterface(const Vector2& screenPosition) {
    std::vector<RaycastResult>& results = Runtime::Current().Get<PointerHits>().results;
    EventSystem::RaycastAll(screenPosition, results);
    return !results.empty();
}

float DragToWorld(float windowPixels) {
    // The play column is the 1080 x 1920 reference fitted to the window: in a landscape window
    // it is narrower than the window, and the tray with it.
    const Screen& screen = Screen::Instance();
    const float width = std::max(1.0f, std::min(static_cast<float>(screen.width()),
                                                screen.height() * kDragReferenceWidth / 1920.0f));
    return windowPixels * kDragReferenceWidth / width * kDragReferenceFrameSeconds *
           kDragWorldPerPixelSecond;
}

Vector3 InterfaceToWorld(const Camera& uiCamera, const Camera& gameCamera, const Vector3& uiPos,
                         float z) {
    const Vector3 screen = uiCamera.WorldToScreenPoint(uiPos);
    const float distance = std::abs(z - gameCamera.transform()->position().z);
    return gameCamera.ScreenToWorldPoint({screen.x, screen.y, distance});
}

}  // namespace engine
