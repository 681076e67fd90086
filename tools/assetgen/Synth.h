#pragma once

#include <string_view>
#include <vector>

namespace assetgen {

// A stereo sample buffer with the few instruments the game's sounds are made of. A looping
// buffer wraps whatever sounds past its end back onto its start, so it loops without a seam.
class Synth {
public:
    Synth(int rate, double seconds, bool looping);

    int rate() const { return rate_; }
    std::size_t frames() const { return left_.size(); }

    // Frequency of a note name such as "C5", "F#4" or "Bb3" (A4 = 440 Hz); throws on bad names.
    static double NoteFrequency(std::string_view note);

    // Instruments: start and length in seconds, gain, pan from -1 (left) to 1 (right).
    void Bell(double freq, double start, double length, double gain, double pan = 0);
    void Marimba(double freq, double start, double gain, double pan = 0);
    void Pad(double freq, double start, double length, double gain, double pan = 0);
    void Bass(double freq, double start, double gain);
    // A falling or rising sine blip (a drop's thud, a bubble's pop).
    void Sweep(double from, double to, double start, double glide, double decay, double gain);
    void NoiseTick(double start, double decay, double gain, double smoothing);

    void Reverb(double wet);
    // Scales to the given peak; one-off sounds fade in and out over a few milliseconds.
    void Finish(double peak);

    // Interleaved samples, mono (the two sides mixed) or stereo.
    std::vector<float> Samples(int channels) const;

private:
    void Add(std::size_t frame, double value, double pan);

    int rate_;
    bool looping_;
    std::vector<double> left_, right_;
};

}  // namespace assetgen
