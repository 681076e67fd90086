/*
 * Turns text made of key=value items into numbers for each ad format plus a seed. One table of
 * keys drives the parsing, the range checks, the storing and the help text. Apply first collects
 * the whole text as a list of assignments and writes to the settings only if no item was bad, so a
 * text counts in full or not at all. Load starts from the defaults and applies the file, then the
 * command line, so the later source overrides the earlier one for the keys it sets.
 */
#include "services/adsdk/LocalAdSettings.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/core/FloatChars.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/device/AtomicFile.h"

namespace services {

namespace {

// Apply uses a position in this list as an index into formats_, while For indexes formats_ by the
// enum's value. The order here must therefore match the enum's values.
constexpr AdFormat kFormats[] = {AdFormat::Banner, AdFormat::Reward,   AdFormat::FullScreenVideo,
                                 AdFormat::Splash, AdFormat::DrawFeed, AdFormat::Feed};

// Code values are read as whole numbers; the other kinds are read as reals and then range-checked
// by ValueFits.
enum class Kind { Chance, Seconds, Code, Positive, AnySeconds };

struct Key {
    const char* name;
    Kind kind;
    const char* expects;
    // Exactly one of these two pointers is set: integer for Kind::Code, real otherwise. Apply
    // stores through whichever is not null, so a row whose kind and pointer disagree would store a
    // 0 that was never parsed.
    double AdFormatSettings::*real;
    int AdFormatSettings::*integer;
};

const Key kKeys[] = {
    {"fill", Kind::Chance, "a chance from 0 to 1", &AdFormatSettings::fill, nullptr},
    {"latency", Kind::Seconds, "seconds, 0 or more", &AdFormatSettings::latency, nullptr},
    {"error", Kind::Code, "a whole error code, 0 for none", nullptr, &AdFormatSettings::error},
    {"duration", Kind::Positive, "seconds, more than 0", &AdFormatSettings::duration, nullptr},
    {"playError", Kind::Chance, "a chance from 0 to 1", &AdFormatSettings::playError, nullptr},
    {"renderError", Kind::Chance, "a chance from 0 to 1", &AdFormatSettings::renderError, nullptr},
    {"autoClose", Kind::AnySeconds, "seconds, negative for never", &AdFormatSettings::autoClose,
     nullptr},
};

// The result is a view into the same text. A newline needs no trimming because Apply splits on it,
// while '\r' is what remains of a Windows line ending.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    // Without this return, a blank item would call substr with npos, which throws.
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// A leading plus is dropped by hand, as std::from_chars does not take one. The whole text must be
// used up, so "1.5s" fails, and infinity and NaN are refused before any range check sees them.
bool ParseReal(std::string_view text, double& out) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = engine::FloatFromChars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(out);
}

// With an unsigned Int a minus sign is not accepted, so "-1" fails as a seed but parses as an
// error code. A number too large for Int fails as well.
template <class Int>
bool ParseInt(std::string_view text, Int& out) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool ValueFits(Kind kind, double v) {
    switch (kind) {
        case Kind::Chance:
            return v >= 0 && v <= 1;
        case Kind::Seconds:
            return v >= 0;
        case Kind::Positive:
            return v > 0;
        case Kind::AnySeconds:
        case Kind::Code:
            return true;
    }
    return false;
}

// One parsed assignment, applied only once the whole text has been read.
struct Assignment {
    int format;  // -1: every format
    // Points into the static table, so it stays valid for as long as the list is in use.
    const Key* key;
    double real;
    int integer;
};

}  // namespace

LocalAdSettings::LocalAdSettings() {
    For(AdFormat::Reward).duration = 10;
    For(AdFormat::FullScreenVideo).duration = 5;
}

// Built from the same tables the parser uses, so a new key or format appears here without further
// work. Only seed is written by hand, as it has no row in kKeys.
std::string LocalAdSettings::AcceptedKeys() {
    std::string keys;
    for (const Key& k : kKeys) {
        if (!keys.empty())
            keys += ", ";
        keys += k.name;
    }
    keys += ", seed; a format before a key sets that format only (";
    for (std::size_t i = 0; i < std::size(kFormats); ++i) {
        if (i)
            keys += ", ";
        keys += AdFormatKey(kFormats[i]);
        keys += '.';
    }
    keys += "), e.g. reward.error=-2";
    return keys;
}

std::optional<std::string> LocalAdSettings::Apply(std::string_view text, std::string_view source) {
    std::vector<Assignment> assignments;
    std::optional<std::uint64_t> newSeed;
    std::string problem;

    std::size_t pos = 0;
    // For "fill=1,seed=2" (13 characters) pos goes 0, 7, 14 and the loop stops. A text ending in a
    // separator gives one last empty item at pos == size, which is skipped.
    while (pos <= text.size() && problem.empty()) {
        std::size_t end = text.find_first_of(",;\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view item = text.substr(pos, end - pos);
        pos = end + 1;
        if (auto hash = item.find('#'); hash != std::string_view::npos)
            item = item.substr(0, hash);
        item = Trim(item);
        if (item.empty())
            continue;

        const auto eq = item.find('=');
        if (eq == std::string_view::npos) {
            problem = engine::QuotedForMessage(item) + " is not key=value";
            break;
        }
        std::string_view name = Trim(item.substr(0, eq));
        const std::string_view value = Trim(item.substr(eq + 1));

        // Checked before the dot is looked for, so seed takes no format: "reward.seed" ends as an
        // unknown key.
        if (name == "seed") {
            std::uint64_t s = 0;
            if (!ParseInt(value, s)) {
                problem = "bad value " + engine::QuotedForMessage(value) +
                          " for seed (a whole number, 0 or more)";
                break;
            }
            newSeed = s;
            continue;
        }

        // For "reward.error=-2" the prefix "reward" matches position 1, so format becomes 1 and
        // name becomes "error". Spaces around the dot are not trimmed and make the key unknown.
        int format = -1;
        if (auto dot = name.find('.'); dot != std::string_view::npos) {
            const std::string_view prefix = name.substr(0, dot);
            for (std::size_t i = 0; i < std::size(kFormats); ++i)
                if (prefix == AdFormatKey(kFormats[i]))
                    format = static_cast<int>(i);
            if (format < 0) {
                problem = "unknown key " + engine::QuotedForMessage(name) + " (no ad format " +
                          engine::QuotedForMessage(prefix) + ")";
                break;
            }
            name = name.substr(dot + 1);
        }
        const Key* key = nullptr;
        for (const Key& k : kKeys)
            if (name == k.name)
                key = &k;
        if (!key) {
            problem = "unknown key " + engine::QuotedForMessage(item.substr(0, eq));
            break;
        }
        Assignment a{format, key, 0, 0};
        bool ok = key->kind == Kind::Code ? ParseInt(value, a.integer) : ParseReal(value, a.real);
        if (ok && key->kind != Kind::Code)
            ok = ValueFits(key->kind, a.real);
        if (!ok) {
            problem = "bad value " + engine::QuotedForMessage(value) + " for " +
                      std::string(Trim(item.substr(0, eq))) + " (" + key->expects + ")";
            break;
        }
        assignments.push_back(a);
    }

    // Returns before the first write to formats_ or seed, which is what keeps a bad text from
    // being half applied.
    if (!problem.empty()) {
        std::string message = "ad settings from " + std::string(source) + ": " + problem +
                              "; accepted keys: " + AcceptedKeys() + "; these settings are ignored";
        engine::Log::Error(message);
        return message;
    }

    // Plain keys first, so a format's own key wins whatever the order they were written in.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Assignment& a : assignments) {
            // Pass 0 takes the plain keys, pass 1 those with a format. "reward.fill=0.5,fill=1"
            // sets fill to 1 everywhere, then to 0.5 for reward. Within a pass the later of two
            // equal keys wins.
            if ((a.format >= 0) != (pass == 1))
                continue;
            for (std::size_t i = 0; i < formats_.size(); ++i) {
                if (a.format >= 0 && static_cast<std::size_t>(a.format) != i)
                    continue;
                if (a.key->real)
                    formats_[i].*(a.key->real) = a.real;
                if (a.key->integer)
                    formats_[i].*(a.key->integer) = a.integer;
            }
        }
    }
    if (newSeed)
        seed = *newSeed;
    return std::nullopt;
}

// A read failure is logged here, while a bad text is logged inside Apply, so each problem is
// logged once.
std::optional<std::string> LocalAdSettings::ApplyFile(const std::string& file) {
    std::string text;
    std::string error;
    switch (engine::AtomicFile::Read(file, text, &error)) {
        case engine::AtomicFile::ReadStatus::Missing:
            return std::nullopt;
        case engine::AtomicFile::ReadStatus::Ok:
            return Apply(text, file);
        case engine::AtomicFile::ReadStatus::Failed:
        case engine::AtomicFile::ReadStatus::TooLarge:
            break;
    }
    std::string message = "ad settings: " + error + "; it is ignored";
    engine::Log::Error(message);
    return message;
}

LocalAdSettings LocalAdSettings::Load(const std::string& dataDir, std::string_view commandLine,
                                      std::string* problems) {
    LocalAdSettings settings;
    // Without a problems string the messages are dropped here, but they have already been logged.
    auto note = [problems](const std::optional<std::string>& p) {
        if (p && problems)
            *problems += *p + "\n";
    };
    if (!dataDir.empty())
        note(settings.ApplyFile((std::filesystem::path(dataDir) / kFileName).string()));
    // A bad file does not stop this step. Precedence of a format's own key holds only within one
    // Apply call, so a plain key here also replaces a format's key set by the file.
    note(settings.Apply(commandLine, "--ads"));
    return settings;
}

}  // namespace services
