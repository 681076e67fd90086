/*
 * Builds sounds sample by sample in a pair of left and right buffers. The instruments compute an
 * envelope times a few sine partials, or filtered noise, and mix it in through Add, which pans it
 * and handles frames past the end. Reverb and Finish rework the whole buffer as it stands, so a
 * note added after Reverb stays dry and one added after Finish is not scaled. The usual order is
 * therefore instruments, Reverb, Finish, then Samples, which copies the result out as floats.
 */
#include "tools/assetgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <thread>

#include "tools/assetgen/Noise.h"

namespace assetgen {

namespace {
constexpr double kTau = 2 * std::numbers::pi;

// sin(2 pi x) from a table: the loop calls it tens of millions of times.
double Wave(double cycles) {
    constexpr int kSize = 8192;
    static const std::vector<double> table = [] {
        // One entry more than kSize, so that table[i + 1] still exists when i is 8191.
        std::vector<double> t(kSize + 1);
        for (int i = 0; i <= kSize; ++i)
            t[i] = std::sin(kTau * i / kSize);
        return t;
    }();
    // Only the fraction of a turn counts: 3.25 cycles gives x = 2048, where the table holds the
    // crest, 1. The rest of x then blends linearly between neighbouring entries.
    const double x = (cycles - std::floor(cycles)) * kSize;
    const int i = static_cast<int>(x);
    return table[i] + (table[i + 1] - table[i]) * (x - i);
}
}  // namespace

// right_ takes its size from left_, which works because left_ is declared first and so is
// initialised first.
Synth::Synth(int rate, double seconds, bool looping)
    : rate_(rate),
      looping_(looping),
      left_(static_cast<std::size_t>(std::lround(seconds * rate))),
      right_(left_.size()) {}

double Synth::NoteFrequency(std::string_view note) {
    // Semitones above C, indexed from the letter A. Octave numbers change at C, so A and B sit at
    // the top of their octave with 9 and 11.
    static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G')
        throw std::runtime_error("not a note: '" + std::string(note) + "'");
    int semitone = kSteps[note[0] - 'A'];
    std::size_t i = 1;
    if (note[i] == '#') {
        ++semitone;
        ++i;
    } else if (note[i] == 'b') {
        --semitone;
        ++i;
    }
    // Exactly one octave digit must remain. The length is tested first, so "C#" throws before
    // note[2] would be read.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '8')
        throw std::runtime_error("not a note: '" + std::string(note) + "'");
    // A4 gives 12 * 5 + 9 = 69 and thus 440 Hz; C5 gives 72, about 523.25 Hz. A flat may push
    // semitone to -1, which still works: Cb4 is 59, the same as B3.
    const int midi = 12 * (note[i] - '0' + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

void Synth::Add(std::size_t frame, double value, double pan) {
    if (frame >= left_.size()) {
        if (!looping_)
            return;
        // With 1000 frames, frame 1003 of a loop lands on frame 3; a one-off sound drops it
        // instead.
        frame %= left_.size();
    }
    // Equal-power panning.
    const double a = (pan + 1) * std::numbers::pi / 4;
    // The factor sqrt2 makes the centre neutral: at pan 0 both sides get 0.7071 * 1.4142 = 1. Hard
    // left gives 1.414 and 0, so the squares of the two gains add up to 2 at every position.
    left_[frame] += value * std::cos(a) * std::numbers::sqrt2;
    right_[frame] += value * std::sin(a) * std::numbers::sqrt2;
}

void Synth::Bell(double freq, double start, double length, double gain, double pan) {
    // A soft bell: a few partials, the upper ones fading faster, held for the note's length
    // and then let go.
    const double release = 0.25;
    const std::size_t s0 = static_cast<std::size_t>(start * rate_);
    // Runs 1.45 s past the note's end, almost six release constants, by which time the release
    // alone has brought the level down to about 0.3%.
    const std::size_t n = static_cast<std::size_t>((length + release + 1.2) * rate_);
    struct Partial {
        double ratio, amp, decay, level, step;
    } partials[] = {
        {1, 1, 1.1, 0, 0}, {2, 0.32, 0.45, 0, 0}, {3, 0.12, 0.25, 0, 0}, {5.4, 0.04, 0.08, 0, 0}};
    for (Partial& p : partials) {
        p.level = p.amp;
        // Multiplying by this factor once per sample gives exp(-t / decay) without calling exp in
        // the loop. The fundamental is down to 37% after 1.1 s.
        p.step = std::exp(-1.0 / (p.decay * rate_));  // decays are kept as running products
    }
    const double attackStep = std::exp(-1.0 / (0.004 * rate_));
    const double releaseStep = std::exp(-1.0 / (release * rate_));
    double attackLeft = 1, hold = 1;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate_;
        const double vib = 1 + 0.0015 * Wave(4.8 * t) * std::min(1.0, t / 0.3);
        double v = 0;
        for (Partial& p : partials) {
            v += p.level * Wave(freq * p.ratio * vib * t);
            p.level *= p.step;
        }
        // attackLeft falls from 1 towards 0, so the note starts at exactly zero and does not
        // click.
        Add(s0 + i, gain * (1 - attackLeft) * hold * v, pan);
        attackLeft *= attackStep;
        if (t >= length)
            hold *= releaseStep;
    }
}

// The partial at four times the pitch dies within some 40 ms and leaves a plain sine, which gives
// the hard strike and the round ring after it.
void Synth::Marimba(double freq, double start, double gain, double pan) {
    const std::size_t s0 = static_cast<std::size_t>(start * rate_);
    const std::size_t n = static_cast<std::size_t>(1.2 * rate_);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate_;
        const double env = (1 - std::exp(-t / 0.003)) * std::exp(-t / 0.28);
        const double v = Wave(freq * t) + 0.22 * std::exp(-t / 0.04) * Wave(freq * 4 * t);
        Add(s0 + i, gain * env * v, pan);
    }
}

void Synth::Pad(double freq, double start, double length, double gain, double pan) {
    // Two slightly detuned voices with a slow swell in and out: warm and unobtrusive.
    const double attack = std::min(0.9, length * 0.4), release = 1.4;
    const std::size_t s0 = static_cast<std::size_t>(start * rate_);
    const std::size_t n = static_cast<std::size_t>((length + release * 3) * rate_);
    const double releaseStep = std::exp(-1.0 / (release * rate_));
    double tail = 1;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate_;
        // A raised cosine, with zero slope at both ends: 0 at the start, 0.5 halfway and 1 at the
        // end of the attack.
        double env = t < attack ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack) : 1;
        if (t > length) {
            tail *= releaseStep;
            env *= tail;
        }
        const double trem = 1 + 0.12 * Wave(0.25 * t);
        double v = 0;
        // At 440 Hz the voices lie near 438.5 and 441.5 Hz and beat about three times a second.
        for (double detune : {0.9965, 1.0035}) {
            const double f = freq * detune;
            v += Wave(f * t) + 0.3 * Wave(2 * f * t) + 0.1 * Wave(3 * f * t);
        }
        Add(s0 + i, gain * env * trem * v * 0.5, pan);
    }
}

void Synth::Bass(double freq, double start, double gain) {
    const std::size_t s0 = static_cast<std::size_t>(start * rate_);
    const std::size_t n = static_cast<std::size_t>(1.6 * rate_);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate_;
        const double env = (1 - std::exp(-t / 0.008)) * std::exp(-t / 0.45);
        const double v = Wave(freq * t) + 0.25 * std::exp(-t / 0.15) * Wave(2 * freq * t);
        Add(s0 + i, gain * env * v, 0);
    }
}

void Synth::Sweep(double from, double to, double start, double glide, double decay, double gain) {
    const std::size_t s0 = static_cast<std::size_t>(start * rate_);
    // Eight times the longer constant, so the envelope has fallen to e^-8 or less when the loop
    // stops.
    const std::size_t n = static_cast<std::size_t>(std::max(glide, decay) * 8 * rate_);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate_;
        const double f = to + (from - to) * std::exp(-t / glide);
        // The frequency changes all the time, so the phase has to be summed step by step; sin(f *
        // t) would give a wrong pitch. It is in radians, hence std::sin and not Wave.
        phase += kTau * f / rate_;
        const double env = (1 - std::exp(-t / 0.0025)) * std::exp(-t / decay);
        const double v = std::sin(phase) + 0.2 * std::exp(-t / (decay * 0.4)) * std::sin(2 * phase);
        Add(s0 + i, gain * env * v, 0);
    }
}

void Synth::NoiseTick(double start, double decay, double gain, double smoothing) {
    const std::size_t s0 = static_cast<std::size_t>(start * rate_);
    const std::size_t n = static_cast<std::size_t>(decay * 8 * rate_);
    double low = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate_;
        const double white = Hash01(static_cast<std::uint32_t>(i), 0, 99) * 2 - 1;
        // A one-pole low-pass: smoothing 0 leaves the noise white, 0.9 moves only a tenth of the
        // way to each new value and sounds duller, and 1 gives silence.
        low += (white - low) * (1 - smoothing);
        Add(s0 + i, gain * std::exp(-t / decay) * low, 0);
    }
}

void Synth::Reverb(double wet) {
    // A small room: parallel damped combs into two all-passes, per side with spread delays.
    // A loop is run through twice and the second pass kept, so its tail wraps round too.
    const double scale = rate_ / 44100.0;
    auto process = [&](std::vector<double>& ch, int spread) {
        const std::size_t len = ch.size();
        const std::size_t passes = looping_ ? 2 : 1;
        // The result is kept apart from ch, so that a loop's second pass still reads the dry
        // sound.
        std::vector<double> out(len, 0.0);
        struct Comb {
            std::vector<double> buf;
            std::size_t pos = 0;
            double store = 0;
        };
        std::vector<Comb> combs;
        // Delays are in samples at 44100 Hz and scaled to the real rate, so the room keeps its
        // size: at 22050 Hz, 1557 becomes 778.
        for (int d : {1557, 1617, 1491, 1422, 1277, 1356})
            combs.push_back(
                {std::vector<double>(static_cast<std::size_t>((d + spread) * scale), 0.0)});
        struct AllPass {
            std::vector<double> buf;
            std::size_t pos = 0;
        };
        std::vector<AllPass> aps;
        for (int d : {556, 441, 341})
            aps.push_back(
                {std::vector<double>(static_cast<std::size_t>((d + spread) * scale), 0.0)});
        const double feedback = 0.8, damp = 0.3;
        for (std::size_t p = 0; p < passes; ++p)
            for (std::size_t i = 0; i < len; ++i) {
                const double in = ch[i] * 0.015;
                double acc = 0;
                for (Comb& c : combs) {
                    // Reading before writing at the same place yields the value from one whole
                    // buffer length ago, so the buffer's size is the delay.
                    const double y = c.buf[c.pos];
                    // Each trip round the comb is low-passed, so later echoes get duller. The
                    // filter passes steady signals at gain 1, which leaves 0.8 as the loop's gain;
                    // it must stay below 1 for the tail to die away.
                    c.store = y * (1 - damp) + c.store * damp;
                    c.buf[c.pos] = in + c.store * feedback;
                    c.pos = (c.pos + 1) % c.buf.size();
                    acc += y;
                }
                for (AllPass& a : aps) {
                    const double b = a.buf[a.pos];
                    a.buf[a.pos] = acc + b * 0.5;
                    a.pos = (a.pos + 1) % a.buf.size();
                    acc = b - acc;
                }
                if (p + 1 == passes)
                    out[i] = acc;
            }
        for (std::size_t i = 0; i < len; ++i)
            ch[i] += out[i] * wet * 3;
    };
    // The two sides work on separate buffers and share only values that are read, so they can run
    // at once without a lock.
    std::thread other([&] { process(right_, 23); });
    process(left_, 0);
    other.join();
}

void Synth::Finish(double peak) {
    // The small floor keeps a silent buffer from dividing by zero.
    double top = 1e-9;
    for (std::size_t i = 0; i < left_.size(); ++i)
        top = std::max({top, std::abs(left_[i]), std::abs(right_[i])});
    // One factor for both sides keeps the stereo balance.
    const double k = peak / top;
    // The last 20 ms, 882 frames at 44100 Hz, but never more than a quarter of the sound. Loops
    // get no fades, since a dip would be heard at the seam.
    const std::size_t fade = looping_ ? 0 : std::min<std::size_t>(left_.size() / 4, rate_ / 50);
    const std::size_t rise = looping_ ? 0 : static_cast<std::size_t>(rate_ / 700);
    for (std::size_t i = 0; i < left_.size(); ++i) {
        double g = k;
        if (fade && i + fade >= left_.size())
            g *= double(left_.size() - i) / fade;
        if (i < rise)
            g *= double(i) / rise;
        left_[i] *= g;
        right_[i] *= g;
    }
}

// channels must be 1 or 2: anything but 1 takes the stereo branch, which writes two values per
// frame.
std::vector<float> Synth::Samples(int channels) const {
    std::vector<float> out(left_.size() * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < left_.size(); ++i) {
        if (channels == 1) {
            out[i] = static_cast<float>((left_[i] + right_[i]) * 0.5);
        } else {
            out[i * 2] = static_cast<float>(left_[i]);
            out[i * 2 + 1] = static_cast<float>(right_[i]);
        }
    }
    return out;
}

}  // namespace assetgen
