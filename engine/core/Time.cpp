/*
 * Reads real time as the clock's present value minus the reading SetWallClock stored in startWall.
 */
#include "engine/core/Time.h"

#include <utility>

namespace engine {

double Time::RealtimeSinceStartup() const {
    return wallClock ? wallClock() - startWall : unscaledTime;
}

void Time::SetWallClock(Function<double()> clock) {
    wallClock = std::move(clock);
    startWall = wallClock ? wallClock() : 0;
}

}  // namespace engine
