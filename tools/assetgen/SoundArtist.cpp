/*
 * Turns a list of sound descriptions into Ogg files and gallery entries. The constructor keeps the
 * list and checks kinds and notes, so that Run starts from checked names. Run renders and encodes
 * the sounds that have their own recipe in parallel, each into its own slot, then hands the
 * results to the writer and gallery one by one in list order. Entries with same_as come last,
 * because they reuse bytes already encoded.
 */
#include "tools/assetgen/SoundArtist.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <stdexcept>

#include "tools/assetgen/AssetWriter.h"
#include "tools/assetgen/Description.h"
#include "tools/assetgen/Gallery.h"
#include "tools/assetgen/Parallel.h"
#include "tools/assetgen/Synth.h"
#include "tools/assetgen/VorbisWriter.h"

namespace assetgen {

namespace {
using D = Description;

// One entry of a note list: [note, start beat, length in beats].
struct Note {
    // Start and length stay in beats; callers multiply them by the seconds per beat, so one list
    // plays at any tempo.
    double freq, at, beats;
};
// Throws at the first entry of the wrong shape. The constructor calls it for that check alone and
// drops the result.
std::vector<Note> Notes(const nlohmann::json& list) {
    std::vector<Note> out;
    for (const auto& n : list) {
        if (!n.is_array() || n.size() != 3 || !n[0].is_string() || !n[1].is_number() ||
            !n[2].is_number())
            throw std::runtime_error("a note is [name, start beat, beats], got " + n.dump());
        out.push_back({Synth::NoteFrequency(n[0].get<std::string>()), n[1].get<double>(),
                       n[2].get<double>()});
    }
    return out;
}
}  // namespace

SoundArtist::SoundArtist(const nlohmann::json& d) {
    rate_ = D::IntAt(d, "rate", 8000, 96000);
    sounds_ = D::ArrayAt(d, "sounds");
    // Names of kinds and notes are checked here, before any sound is made.
    for (const auto& s : sounds_) {
        const std::string name = D::StringAt(s, "name");
        // An alias needs only its name here; whether its target exists is found out in Run.
        if (s.contains("same_as"))
            continue;
        const std::string kind = D::StringAt(s, "kind");
        // Keep this list in step with the branches of Render: a kind missing here is refused
        // before it gets there.
        static const char* const kKinds[] = {"drop", "pop", "jingle", "click", "loop"};
        if (std::find(std::begin(kKinds), std::end(kKinds), kind) == std::end(kKinds))
            throw std::runtime_error(name + ": unknown sound kind '" + kind + "'");
        if (s.contains("ding"))
            Synth::NoteFrequency(D::StringAt(s, "ding"));
        if (s.contains("notes"))
            Notes(D::ArrayAt(s, "notes"));
        if (s.contains("melody"))
            Notes(D::ArrayAt(s, "melody"));
        if (s.contains("chords"))
            for (const auto& chord : D::ArrayAt(s, "chords"))
                for (const auto& n : chord) {
                    if (!n.is_string())
                        throw std::runtime_error(name + ": a chord lists note names");
                    Synth::NoteFrequency(n.get<std::string>());
                }
    }
}

// Lays one bar per chord into synth, which Render must have made chords.size() bars long. At tempo
// 120 with 4 beats a bar, a beat is 0.5 s and a bar 2 s, so the third chord starts at 4 s.
void SoundArtist::Loop(Synth& synth, const nlohmann::json& s) const {
    const double beat = 60.0 / D::NumberAt(s, "tempo", 20, 300);
    const int perBar = D::IntAt(s, "beats_per_bar", 1, 16);
    const auto& chords = D::ArrayAt(s, "chords");
    const double bar = beat * perBar;
    const double padGain = D::NumberOr(s, "pad", 0.05);
    const double bassGain = D::NumberOr(s, "bass", 0.2);
    const double arpGain = D::NumberOr(s, "arpeggio", 0.06);
    const double melodyGain = D::NumberOr(s, "melody_gain", 0.16);
    for (std::size_t b = 0; b < chords.size(); ++b) {
        std::vector<double> tones;
        for (const auto& n : chords[b])
            tones.push_back(Synth::NoteFrequency(n.get<std::string>()));
        // The arpeggio below divides by tones.size() - 1, which would be zero for a single note.
        if (tones.size() < 2)
            throw std::runtime_error("a chord needs a bass note and at least one more");
        const double t0 = b * bar;
        // The first note is the bass, on the first and the middle beat.
        synth.Bass(tones[0], t0, bassGain);
        synth.Bass(tones[0], t0 + bar / 2, bassGain * 0.7);
        for (std::size_t i = 1; i < tones.size(); ++i)
            synth.Pad(tones[i], t0, bar, padGain, (i % 2 ? -0.35 : 0.35));
        // A quiet broken chord in eighths, up then down.
        const int steps = perBar * 2;
        // With 4 tones, idx runs 1 2 3, then 3 2 1, then 1 2 3 again: odd passes mirror the index,
        // and the turning notes sound twice. Index 0, the bass, is never reached.
        for (int k = 0; k < steps; ++k) {
            const std::size_t up = 1 + k % (tones.size() - 1);
            const std::size_t idx = (k / (tones.size() - 1)) % 2 ? tones.size() - up : up;
            // Doubling the frequency puts the arpeggio an octave above the pad, and the eighths
            // between beats are quieter.
            synth.Marimba(tones[idx] * 2, t0 + k * beat / 2, arpGain * (k % 2 ? 0.7 : 1.0), 0.45);
        }
    }
    // Melody beats count from the start of the whole loop, not from the bar of a chord.
    for (const Note& n : Notes(D::ArrayAt(s, "melody")))
        synth.Bell(n.freq, n.at * beat, n.beats * beat * 0.9, melodyGain, -0.25);
}

// Works on a Synth of its own and changes no member, which lets Run call it from several threads
// at once.
SoundArtist::Made SoundArtist::Render(const nlohmann::json& s) const {
    const std::string kind = D::StringAt(s, "kind");
    const double peak = D::NumberOr(s, "peak", 0.8);
    if (kind == "loop") {
        const double beat = 60.0 / D::NumberAt(s, "tempo", 20, 300);
        // The length is exactly the bars that Loop fills: tempo 120, 4 beats and 8 chords give 0.5
        // * 4 * 8 = 16 s.
        const double seconds =
            beat * D::IntAt(s, "beats_per_bar", 1, 16) * D::ArrayAt(s, "chords").size();
        Synth synth(rate_, seconds, true);
        Loop(synth, s);
        synth.Reverb(D::NumberOr(s, "reverb", 0.3));
        synth.Finish(peak);
        return {synth.Samples(2), 2};
    }
    // Other kinds state their length outright; a jingle's is not worked out from its notes.
    const double seconds = D::NumberAt(s, "seconds", 0.01, 10);
    Synth synth(rate_, seconds, false);
    if (kind == "drop") {
        // A soft thud: a low sine falling in pitch, with a muffled tap at its start.
        synth.Sweep(D::NumberAt(s, "from", 20, 4000), D::NumberAt(s, "to", 20, 4000), 0, 0.05, 0.09,
                    1);
        synth.NoiseTick(0, 0.006, 0.3, 0.85);
    } else if (kind == "pop") {
        // A bubble rising in pitch, then a short bright ding.
        synth.Sweep(D::NumberAt(s, "from", 20, 4000), D::NumberAt(s, "to", 20, 4000), 0, 0.03, 0.06,
                    0.9);
        const double ding = Synth::NoteFrequency(D::StringAt(s, "ding"));
        synth.Bell(ding, 0.035, 0.05, 0.55);
        // A fifth above the ding, for example 660 over 440, entering a little later and more
        // quietly.
        synth.Bell(ding * 1.5, 0.05, 0.03, 0.2);
        synth.NoiseTick(0, 0.004, 0.25, 0.5);
    } else if (kind == "jingle") {
        const double beat = 60.0 / D::NumberAt(s, "tempo", 20, 400);
        for (const Note& n : Notes(D::ArrayAt(s, "notes")))
            synth.Bell(n.freq, n.at * beat, n.beats * beat, 0.5, 0);
        synth.Reverb(D::NumberOr(s, "reverb", 0.2));
    } else if (kind == "click") {
        const double f = D::NumberAt(s, "freq", 100, 8000);
        // The pitch falls from 30 percent above the given frequency, so 1000 starts at 1300.
        synth.Sweep(f * 1.3, f, 0, 0.004, 0.01, 1);
        synth.NoiseTick(0, 0.0015, 0.4, 0.3);
    } else {
        // The constructor already refuses unknown kinds, so this catches one added to its list
        // without a branch here.
        throw std::runtime_error("unknown sound kind '" + kind + "'");
    }
    synth.Finish(peak);
    return {synth.Samples(1), 1};
}

void SoundArtist::Run(AssetWriter& out, Gallery& gallery) {
    // These pointers lead into sounds_, which must not change while Run is working.
    std::vector<const nlohmann::json*> own;
    for (const auto& s : sounds_)
        if (!s.contains("same_as"))
            own.push_back(&s);
    // Both vectors get their full size up front, so threads fill separate elements and nothing is
    // reallocated under them.
    std::vector<Made> made(own.size());
    std::vector<std::vector<std::uint8_t>> encoded(own.size());
    ParallelFor(static_cast<int>(own.size()), [&](int i) {
        const nlohmann::json& s = *own[i];
        made[i] = Render(s);
        const float quality = static_cast<float>(D::NumberOr(s, "quality", 0.4));
        // The last argument follows the position in own, not the thread, so it is the same on each
        // run but shifts when sounds are reordered.
        encoded[i] =
            VorbisWriter::Encode(made[i].samples, made[i].channels, rate_, quality, 1000 + i);
    });
    std::map<std::string, std::size_t> byName;
    for (std::size_t i = 0; i < own.size(); ++i) {
        const std::string name = D::StringAt(*own[i], "name");
        // If a name occurs twice, aliases get the later sound.
        byName[name] = i;
        out.Bytes("Music/" + name + ".ogg", encoded[i]);
        std::vector<float> mono = made[i].samples;
        // Stereo samples are interleaved, so each pair is averaged into one: 0.2 and 0.6 become
        // 0.4.
        if (made[i].channels == 2) {
            mono.resize(made[i].samples.size() / 2);
            for (std::size_t k = 0; k < mono.size(); ++k)
                mono[k] = 0.5f * (made[i].samples[2 * k] + made[i].samples[2 * k + 1]);
        }
        gallery.AddSound(name, mono, rate_);
    }
    // Another name for the same sound, so each caller can ask for it by its own word.
    for (const auto& s : sounds_) {
        if (!s.contains("same_as"))
            continue;
        const std::string target = D::StringAt(s, "same_as");
        // Only sounds with their own recipe are in the map, so an alias of an alias throws, while
        // an alias may stand before its target in the list.
        auto it = byName.find(target);
        if (it == byName.end())
            throw std::runtime_error("same_as names no sound: " + target);
        out.Bytes("Music/" + D::StringAt(s, "name") + ".ogg", encoded[it->second]);
    }
}

}  // namespace assetgen
