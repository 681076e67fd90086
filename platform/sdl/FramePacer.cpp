/*
 * Turns a frame rate into the sleep that meets a running deadline.
 */
#include "platform/sdl/FramePacer.h"

namespace platform {

int FramePacer::RateFor(int vSyncCount, int targetFrameRate, int refreshRate) {
    if (vSyncCount > 0)
        return refreshRate > 0 ? refreshRate : 60;
    return targetFrameRate;
}

double FramePacer::WaitFor(double now, int rate) {
    if (rate <= 0) {
        scheduled_ = false;
        return 0;
    }
    const double period = 1.0 / rate;
    nextDeadline_ = scheduled_ ? nextDeadline_ + period : now + period;
    scheduled_ = true;
    // At rate 50, a deadline of 1.00 seen at 1.03 is over a period late and becomes 1.05.
    if (nextDeadline_ < now - period)
        nextDeadline_ = now + period;
    const double wait = nextDeadline_ - now;
    return wait > 0 ? wait : 0;
}

}  // namespace platform
