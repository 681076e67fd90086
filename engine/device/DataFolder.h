#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Environment;
class Runtime;

// The game's persistent data folder: the save file, preferences and analytics log live here.
// It is the --data-dir folder when given, else the per-user folder the platform layer would
// choose for this game. A folder that cannot be made or written to is replaced by one under the
// system temp folder, so the game still runs (its data then lasts only as long as the temp folder
// does); the switch is told on standard error even with the log off. That stand-in is private to
// the user: one that exists as a symbolic link or belongs to someone else is refused for a new
// folder of a unique name. When not even that can be made, there is no folder and nothing is
// written.
class DataFolder {
public:
    static constexpr const char* kOrganisation = "OrbFuse";
    static constexpr const char* kApplication = "OrbFuse";

    explicit DataFolder(Runtime& runtime);
    static DataFolder& Instance();

    // Uses folder from now on, creating it when missing. Returns false when it fell back.
    bool SetPath(const std::string& folder);
    // Creates folder (and the folders on its way, owner-only) when missing. Empty when it is a
    // folder the game can write in, else why not: for a folder the player named, whose stand-in
    // under the temp folder would lose their saves at the next reboot.
    static std::string Prepare(const std::string& folder);
    // The folder in use; the first call without SetPath settles on DefaultPath(). Empty when no
    // folder could be had.
    const std::string& path();
    // A file in the folder; empty (so no write can land anywhere) when there is no folder.
    // Out of line, as joining paths takes <filesystem>, which this header keeps from its readers.
    std::string File(std::string_view name);
    bool usingFallback() const { return fallback_; }

    // $XDG_DATA_HOME/OrbFuse/OrbFuse, else $HOME/.local/share/OrbFuse/OrbFuse (the folder
    // SDL_GetPrefPath names on Linux); nullopt when neither variable is usable.
    static std::optional<std::string> DefaultPath(const Environment& env);
    // The stand-in folder under the system temp folder ($TMPDIR, else /tmp), one per user.
    static std::string FallbackPath(const Environment& env);

private:
    bool Settle(const std::string& wanted, std::string_view why);

    Runtime& runtime_;
    std::string path_;
    bool settled_ = false;
    bool fallback_ = false;
};

}  // namespace engine
