#include "engine/device/Preferences.h"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/device/AtomicFile.h"
#include "engine/device/DataFolder.h"
#include "engine/run/Runtime.h"

namespace engine {

namespace {

// Written with floats as floats, so the file shows 0.1 rather than the double nearest to 0.1f.
using PrefsJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                       std::uint64_t, float>;

}  // namespace

Preferences::Preferences(Runtime& runtime)
    : runtime_(runtime), file_(DataFolder::Instance().File(kFileName)) {
    Load();
    // The size before push_back is the index the new hook gets. The destructor finds the hook by
    // it, so entries of these lists must not be removed or reordered.
    pauseHook_ = runtime_.onPause.size();
    runtime_.onPause.push_back([this](bool paused) {
        if (paused)
            Save();
    });
    quitHook_ = runtime_.onQuit.size();
    runtime_.onQuit.push_back([this] { Save(); });
}

// The hooks capture this, so they are overwritten with empty functions. Erasing them instead would
// shift later entries away from the indexes remembered for them.
Preferences::~Preferences() {
    // The runtime's notification lists are plain lists that outlive a replaced store.
    if (pauseHook_ < runtime_.onPause.size())
        runtime_.onPause[pauseHook_] = [](bool) {};
    if (quitHook_ < runtime_.onQuit.size())
        runtime_.onQuit[quitHook_] = [] {};
}

Preferences& Preferences::Instance() {
    return Runtime::Current().Get<Preferences>();
}

void Preferences::Load() {
    AtomicFile::RemoveStrays(file_);
    std::string text;
    std::string error;
    const AtomicFile::ReadStatus status = AtomicFile::Read(file_, text, &error);
    switch (status) {
        case AtomicFile::ReadStatus::Missing:
            return;
        case AtomicFile::ReadStatus::Failed:
            // The file may be fine and only out of reach for now: it is not overwritten.
            Tell("cannot read the preferences (" + error + "); using defaults, not saving them");
            keepFile_ = true;
            return;
        case AtomicFile::ReadStatus::TooLarge:
        case AtomicFile::ReadStatus::Ok:
            break;
    }
    const bool tooLarge = status == AtomicFile::ReadStatus::TooLarge;
    const bool tooDeep = !tooLarge && JsonNestsDeeperThan(text);
    // Read with doubles, so a number too large for a float spoils only its own entry.
    const nlohmann::json doc = tooLarge || tooDeep ? nlohmann::json(nlohmann::json::value_t::discarded)
                                                   : nlohmann::json::parse(text, nullptr, false);
    if (tooLarge || doc.is_discarded() || !doc.is_object()) {
        std::string line =
            "the preference file " + file_ +
            (tooLarge  ? " is too large to be one"
             : tooDeep ? " nests deeper than " + std::to_string(kMaxJsonDepth) + " levels"
             : doc.is_discarded() ? " is not valid JSON"
                                  : " is not a JSON object");
        if (auto aside = AtomicFile::SetAside(file_, &error)) {
            line += "; set aside as " + *aside + "; using defaults";
            // The next save leaves a good file in its place even if nothing is set before it.
            dirty_ = true;
        } else {
            line += "; could not set it aside (" + error + "); using defaults, not saving them";
            keepFile_ = true;
        }
        Tell(line);
        return;
    }
    for (const auto& [key, value] : doc.items()) {
        if (value.is_number_unsigned()) {
            const auto v = value.get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                values_[key] = static_cast<int>(v);
                continue;
            }
        } else if (value.is_number_integer()) {
            const auto v = value.get<std::int64_t>();
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                values_[key] = static_cast<int>(v);
                continue;
            }
        } else if (value.is_number_float()) {
            // The largest float is written as the shortest text that reads back as it, which
            // as a double lies a little above it: everything that rounds to a finite float is
            // that float.
            const double d = value.get<double>();
            constexpr double kFloatMax = std::numeric_limits<float>::max();
            if (std::isfinite(d) && std::abs(d) < kFloatMax + std::ldexp(1.0, 103)) {
                values_[key] = std::abs(d) <= kFloatMax ? static_cast<float>(d)
                                                        : std::copysign(float(kFloatMax), float(d));
                continue;
            }
        } else if (value.is_string()) {
            values_[key] = value.get<std::string>();
            continue;
        }
        runtime_.log().Write(LogLevel::Warning, "the preference file " + file_ +
                                                    " holds an unusable value for \"" + key +
                                                    "\": " + value.dump() + "; ignored");
        dirty_ = true;
    }
}

void Preferences::Tell(const std::string& line) {
    runtime_.log().Write(LogLevel::Error, line);
    // What the store keeps outlives the save file: losing it is heard of even with the log off.
    if (!runtime_.log().Enabled())
        std::fprintf(stderr, "orbfuse: %s\n", line.c_str());
}

// Types are not converted: a key stored as the float 3.0 gives defaultValue here, just like an
// absent key.
int Preferences::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

// The comparison covers the type as well as the value: float 1 over int 1 replaces the entry,
// while int 1 again returns early and causes no write.
void Preferences::Put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else if (it->second == value) {
        return;
    } else {
        it->second = std::move(value);
    }
    dirty_ = true;
}

void Preferences::SetInt(std::string_view key, int value) {
    Put(key, value);
}

// JSON has no form for NaN or infinity, so they are refused and the key keeps its earlier value.
void Preferences::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        runtime_.log().Write(LogLevel::Warning, "preference \"" + std::string(key) +
                                                    "\" not set: " + std::to_string(value) +
                                                    " cannot be stored");
        return;
    }
    Put(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

bool Preferences::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

// Deleting an absent key leaves the dirty mark alone, so it causes no write.
void Preferences::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end())
        return;
    values_.erase(it);
    dirty_ = true;
}

void Preferences::DeleteAll() {
    if (values_.empty())
        return;
    values_.clear();
    dirty_ = true;
}

// Also returns true when nothing is written, either for lack of changes or because the file is
// being kept. After a failed write the dirty mark stays, so a later call tries again.
bool Preferences::Save() {
    if (!dirty_ || keepFile_)
        return true;
    PrefsJson doc = PrefsJson::object();
    // Named entry, not a structured binding: clang before 16 cannot capture those.
    for (const auto& entry : values_) {
        const std::string& key = entry.first;
        // Each value is stored under its own type; a whole float is written as 2.0, not 2, so it
        // loads as a float again.
        std::visit([&doc, &key](const auto& v) { doc[key] = v; }, entry.second);
    }
    // Text that is not UTF-8 would make the whole file unwritable; it is stored with
    // replacement characters instead.
    const std::string text = doc.dump(2, ' ', false, PrefsJson::error_handler_t::replace) + "\n";
    std::string error;
    if (!AtomicFile::Write(file_, text, &error)) {
        runtime_.log().Write(LogLevel::Error, "cannot save the preferences (" + error + ")");
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace engine
