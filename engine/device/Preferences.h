#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Runtime;

// The device's key-value preference store: a few typed values that outlive the save file (the
// analytics milestones keep theirs here). Kept as one small JSON object in the data folder,
// read when the store is first used and written atomically by Save(), which also runs when the
// application is paused and when it quits. Set the data folder before first use.
//
// A value is read back only as the type it was stored with; asking for another type, or for a
// key never set, gives the default passed in.
class Preferences {
public:
    static constexpr const char* kFileName = "prefs.json";

    explicit Preferences(Runtime& runtime);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;
    static Preferences& Instance();

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    // Infinities and NaN have no JSON form: they are refused with a log line.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file when something changed since the last write. False (with a log line) when
    // the write failed; the values stay in memory and the next Save tries again. A file that could
    // not be read, or was damaged and could not be set aside, is never overwritten: the values of
    // that run stay in memory only.
    bool Save();

    const std::string& file() const { return file_; }

private:
    using Value = std::variant<int, float, std::string>;
    void Load();
    // A problem with the file: the log, and standard error when the log is off.
    void Tell(const std::string& line);
    void Put(std::string_view key, Value value);

    Runtime& runtime_;
    std::string file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    bool keepFile_ = false;
    std::size_t pauseHook_ = 0;
    std::size_t quitHook_ = 0;
};

}  // namespace engine
