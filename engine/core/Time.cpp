#include "engine/core/Time.h"

namespace engine {

double Time::RealtimeSinceStartup() const { return wallClock ? wallClock() - startWall : unscaledTime; }

}  // namespace engine
