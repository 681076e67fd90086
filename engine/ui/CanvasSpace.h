#pragma once

#include "engine/core/MathTypes.h"

namespace engine {

class Camera;

// Where the interface and the game world meet on the screen.

// Whether a screen point (pixels, origin bottom-left) lies over any interface widget that takes
// pointer events.
bool IsPointerOverInterface(const Vector2& screenPosition);

// How far a drag of this many window pixels moves what it steers: half a world unit per
// pixel-second of a 60 fps frame, the pixels read at the 1080-wide reference column (the
// canvas's 1080 x 1920 fitted to the window), so a finger moves things alike at every window
// shape and every frame rate (a slow frame does not make the dragged object jump).
inline constexpr float kDragReferenceWidth = 1080;
inline constexpr float kDragWorldPerPixelSecond = 0.5f;
inline constexpr float kDragReferenceFrameSeconds = 1.0f / 60;
float DragToWorld(float windowPixels);

// A point of the interface's world (as the UI camera sees it) to the point of the game world
// under the same pixel, at depth z.
Vector3 InterfaceToWorld(const Camera& uiCamera, const Camera& gameCamera, const Vector3& uiPos,
                         float z);

}  // namespace engine
