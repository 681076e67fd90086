#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Unique.h"
#include "engine/device/RumbleBackend.h"
#include "engine/run/Runtime.h"
#include "services/haptics/HapticPattern.h"
#include "services/haptics/HapticType.h"

namespace services {

// The haptics package: one per runtime. Ready-made pulses and authored patterns rumble a
// connected game controller through the platform's rumble backend; with none connected they are
// only recorded. Everything played is counted, and the latest plays are kept for tests.
class Haptics {
public:
    explicit Haptics(engine::Runtime& runtime);
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;
    ~Haptics();
    static Haptics& Instance();

    void Init();
    bool initialised() const { return initialised_; }

    // A ready-made feedback: a short pulse for the impacts and selection, a short pattern for
    // success, warning and failure.
    void Haptic(HapticType type);
    // A pattern from a preset list; preset is its position there, kept in the record.
    void PlayPattern(const HapticPattern& pattern, int preset);
    // Ends what is still to come of the pattern playing.
    void Stop();

    void SetRumbleBackend(engine::Unique<engine::RumbleBackend> backend);
    engine::RumbleBackend* rumbleBackend() const { return backend_.get(); }

    struct Record {
        enum class Kind { Pulse, Pattern };
        Kind kind = Kind::Pulse;
        HapticType type = HapticType::MediumImpact;  // for pulses
        int preset = -1;                             // for patterns
        double time = 0;                             // real seconds since start
        bool rumbled = false;                        // a controller was there to feel it
    };
    static constexpr std::size_t kHistory = 64;

    int PulseCount(HapticType type) const { return pulseCounts_[static_cast<std::size_t>(type)]; }
    int PulseCount() const;
    int PatternCount() const { return patternCount_; }
    int PatternCount(int preset) const;
    // The latest plays, oldest first (at most kHistory).
    std::vector<Record> Recent() const;
    const Record* Last() const;
    void ClearRecords();

private:
    struct Segment {
        double at;
        float low;
        float high;
        int milliseconds;
    };
    void Note(const Record& record);
    void Schedule(const HapticPulse* pulses, std::size_t count);
    void Update();

    engine::Runtime& runtime_;
    engine::Runtime::HookId hook_ = 0;
    bool initialised_ = false;
    engine::Unique<engine::RumbleBackend> backend_;
    std::vector<Segment> pending_;
    std::array<int, kHapticTypeCount> pulseCounts_{};
    std::vector<int> presetCounts_;
    int patternCount_ = 0;
    std::array<Record, kHistory> history_{};
    std::size_t historyCount_ = 0;  // records ever noted since the last clear
};

}  // namespace services
