/*
 * Turns ready-made feedbacks and authored patterns into timed rumble calls on a game controller.
 * Haptic and PlayPattern count the play, note it in a ring of recent records and pass the pulses
 * to Schedule, which queues them as segments with absolute start times. Update, hooked into each
 * frame, sends the segments that are due and keeps the rest. Without a connected backend nothing
 * is queued, but the counts and records are still made.
 */
#include "services/haptics/Haptics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace services {

namespace {

// The ready-made feedbacks, in HapticType order.
constexpr HapticPulse kSelection[] = {{0, 0.012f, 0.25f, 0.9f}};
constexpr HapticPulse kSuccess[] = {{0, 0.03f, 0.5f, 0.6f}, {0.1f, 0.05f, 0.9f, 0.6f}};
constexpr HapticPulse kWarning[] = {{0, 0.05f, 0.8f, 0.4f}, {0.15f, 0.03f, 0.5f, 0.4f}};
constexpr HapticPulse kFailure[] = {
    {0, 0.04f, 0.7f, 0.3f}, {0.1f, 0.04f, 0.8f, 0.3f}, {0.2f, 0.08f, 1.0f, 0.2f}};
constexpr HapticPulse kLight[] = {{0, 0.02f, 0.3f, 0.6f}};
constexpr HapticPulse kMedium[] = {{0, 0.035f, 0.55f, 0.5f}};
constexpr HapticPulse kHeavy[] = {{0, 0.05f, 0.9f, 0.3f}};
constexpr HapticPulse kRigid[] = {{0, 0.025f, 0.7f, 1.0f}};
constexpr HapticPulse kSoft[] = {{0, 0.06f, 0.4f, 0.1f}};

struct Builtin {
    const HapticPulse* pulses;
    std::size_t count;
};
// Indexed by the number of the HapticType, so a new kind needs its entry at the same position here
// and a larger kHapticTypeCount.
constexpr Builtin kBuiltins[kHapticTypeCount] = {
    {kSelection, std::size(kSelection)}, {kSuccess, std::size(kSuccess)},
    {kWarning, std::size(kWarning)},     {kFailure, std::size(kFailure)},
    {kLight, std::size(kLight)},         {kMedium, std::size(kMedium)},
    {kHeavy, std::size(kHeavy)},         {kRigid, std::size(kRigid)},
    {kSoft, std::size(kSoft)},
};

}  // namespace

const char* HapticTypeName(HapticType type) {
    switch (type) {
        case HapticType::Selection:
            return "Selection";
        case HapticType::Success:
            return "Success";
        case HapticType::Warning:
            return "Warning";
        case HapticType::Failure:
            return "Failure";
        case HapticType::LightImpact:
            return "LightImpact";
        case HapticType::MediumImpact:
            return "MediumImpact";
        case HapticType::HeavyImpact:
            return "HeavyImpact";
        case HapticType::RigidImpact:
            return "RigidImpact";
        case HapticType::SoftImpact:
            return "SoftImpact";
    }
    return "Unknown";
}

Haptics::Haptics(engine::Runtime& runtime) : runtime_(runtime) {
    pending_.reserve(64);
    // The hook holds this object's address, so the destructor has to remove it.
    hook_ = runtime_.AddHook(engine::FramePhase::Update, [this] { Update(); });
}

Haptics::~Haptics() {
    runtime_.RemoveHook(hook_);
}

Haptics& Haptics::Instance() {
    return engine::Runtime::Current().Get<Haptics>();
}

void Haptics::Init() {
    if (initialised_)
        return;
    initialised_ = true;
    const bool connected = backend_ && backend_->Connected();
    engine::Log::Info(connected ? "haptics: a game controller will rumble"
                                : "haptics: no controller to rumble; haptics are recorded only");
}

void Haptics::SetRumbleBackend(engine::Unique<engine::RumbleBackend> backend) {
    // What was queued for the old backend must not play on the new one.
    pending_.clear();
    backend_ = std::move(backend);
}

void Haptics::Haptic(HapticType type) {
    const auto index = static_cast<std::size_t>(type);
    // The unsigned cast makes a negative value huge, so this one test refuses values on both sides
    // of the range.
    if (index >= std::size(kBuiltins))
        return;
    ++pulseCounts_[index];
    Record r;
    r.kind = Record::Kind::Pulse;
    r.type = type;
    Note(r);
    // Unlike PlayPattern, this clears nothing, so the feedback plays alongside what is left of a
    // pattern.
    Schedule(kBuiltins[index].pulses, kBuiltins[index].count);
}

void Haptics::PlayPattern(const HapticPattern& pattern, int preset) {
    ++patternCount_;
    if (preset >= 0) {
        // The list grows on demand: preset 5 on an empty list makes six entries, the new ones
        // zero. A negative preset counts in the total only.
        if (presetCounts_.size() <= static_cast<std::size_t>(preset))
            presetCounts_.resize(static_cast<std::size_t>(preset) + 1, 0);
        ++presetCounts_[static_cast<std::size_t>(preset)];
    }
    Record r;
    r.kind = Record::Kind::Pattern;
    r.preset = preset;
    Note(r);
    // A new pattern replaces what is left of the one before.
    pending_.clear();
    Schedule(pattern.pulses.data(), pattern.pulses.size());
}

void Haptics::Stop() {
    pending_.clear();
    // Clearing the list cannot reach a pulse already handed to the backend, hence the request with
    // zero strength.
    if (backend_ && backend_->Connected())
        backend_->Rumble(0, 0, 0);
}

void Haptics::Note(const Record& record) {
    Record r = record;
    r.time = runtime_.time().RealtimeSinceStartup();
    r.rumbled = backend_ && backend_->Connected();
    // The ring overwrites its oldest entry: the 65th record, noted when the count is 64, goes to
    // slot 0.
    history_[historyCount_ % kHistory] = r;
    ++historyCount_;
}

void Haptics::Schedule(const HapticPulse* pulses, std::size_t count) {
    // A pattern started with no controller stays silent even if one is connected before the
    // pattern would have ended.
    if (!backend_ || !backend_->Connected())
        return;
    const double now = runtime_.time().RealtimeSinceStartup();
    for (std::size_t i = 0; i < count; ++i) {
        const HapticPulse& p = pulses[i];
        const float intensity = std::clamp(p.intensity, 0.0f, 1.0f);
        const float sharpness = std::clamp(p.sharpness, 0.0f, 1.0f);
        // The heavy motor carries the body of a pulse, the light one its crispness.
        const float low = intensity * (1.0f - 0.6f * sharpness);
        // At intensity 1, sharpness 0 gives low 1.0 and high 0.3, and sharpness 1 gives low 0.4
        // and high 1.0. With both inputs clamped, neither motor leaves the range 0 to 1.
        const float high = intensity * (0.3f + 0.7f * sharpness);
        // A duration of 0.012 s becomes 12 ms; zero or a negative one becomes 1 ms.
        const int ms =
            std::max(1, static_cast<int>(std::lround(std::max(p.duration, 0.0f) * 1000)));
        pending_.push_back({now + std::max(p.time, 0.0f), low, high, ms});
    }
    Update();  // what starts now starts at once
}

void Haptics::Update() {
    if (pending_.empty())
        return;
    if (!backend_ || !backend_->Connected()) {
        pending_.clear();
        return;
    }
    const double now = runtime_.time().RealtimeSinceStartup();
    // Compacts the list in place: kept is at most i, so no segment is overwritten before it is
    // read, and the waiting ones keep their order.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const Segment s = pending_[i];
        if (s.at <= now)
            backend_->Rumble(s.low, s.high, s.milliseconds);
        else
            pending_[kept++] = s;
    }
    pending_.resize(kept);
}

int Haptics::PulseCount() const {
    int total = 0;
    for (int c : pulseCounts_)
        total += c;
    return total;
}

int Haptics::PatternCount(int preset) const {
    if (preset < 0 || static_cast<std::size_t>(preset) >= presetCounts_.size())
        return 0;
    return presetCounts_[static_cast<std::size_t>(preset)];
}

std::vector<Haptics::Record> Haptics::Recent() const {
    std::vector<Record> out;
    const std::size_t n = std::min(historyCount_, kHistory);
    out.reserve(n);
    // With 70 records noted, this runs from 6 to 69, reading slots 6 to 63 and then 0 to 5, which
    // is oldest first.
    for (std::size_t i = historyCount_ - n; i < historyCount_; ++i)
        out.push_back(history_[i % kHistory]);
    return out;
}

// Null when nothing is noted. The pointer leads into the ring, so later records will overwrite
// what it shows.
const Haptics::Record* Haptics::Last() const {
    return historyCount_ ? &history_[(historyCount_ - 1) % kHistory] : nullptr;
}

void Haptics::ClearRecords() {
    pulseCounts_.fill(0);
    presetCounts_.clear();
    patternCount_ = 0;
    // The old entries stay in the ring but can no longer be reached through Recent or Last.
    // Pending segments are not touched, so a pattern plays on.
    historyCount_ = 0;
}

}  // namespace services
