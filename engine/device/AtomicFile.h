#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Whole-file reads and crash-safe replacement for everything the game keeps in its data folder
// (preferences, the player profile). A reader, or the next start after a crash or power cut,
// sees either the old contents or the new ones, never a mix or a truncated file.
class AtomicFile {
public:
    enum class ReadStatus { Ok, Missing, Failed };

    // Replaces file with contents: writes a temporary file beside it, flushes it to disk, renames
    // it over the old one and flushes the folder. On failure the old file is untouched, no
    // temporary file is left behind, and error (when given) says what went wrong.
    static bool Write(const std::filesystem::path& file, std::string_view contents,
                      std::string* error = nullptr);

    // Reads the whole file into out (bytes as they are).
    static ReadStatus Read(const std::filesystem::path& file, std::string& out,
                           std::string* error = nullptr);

    // Moves a file that could not be understood out of the way, to DamagedPath(file), replacing
    // a damaged copy set aside earlier, so the player's data can still be looked at or recovered.
    static bool SetAside(const std::filesystem::path& file, std::string* error = nullptr);
    static std::filesystem::path DamagedPath(const std::filesystem::path& file);

    // The temporary file a write tries at the given attempt: hidden, in the same folder (a rename
    // is only atomic within one file system), and unique to this process.
    static std::filesystem::path TempPath(const std::filesystem::path& file, unsigned attempt);
};

}  // namespace engine
