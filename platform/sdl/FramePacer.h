#pragma once

namespace platform {

// Keeps frames to a rate by telling the loop how long to sleep after each one. Deadlines advance
// by whole periods, so small oversleeps do not add up; after a stall longer than a period the
// schedule starts again from now instead of racing to catch up.
class FramePacer {
public:
    // The frames per second to keep: the display's refresh rate while vertical sync is wanted
    // (the swap usually waits already, but some servers, Xvfb among them, accept sync and then do
    // not wait), else the game's target frame rate. Zero or less: as fast as it can.
    static int RateFor(int vSyncCount, int targetFrameRate, int refreshRate);

    // Seconds to sleep at time now (seconds) to keep rate frames per second.
    double WaitFor(double now, int rate);

private:
    double nextDeadline_ = 0;
    bool scheduled_ = false;
};

}  // namespace platform
