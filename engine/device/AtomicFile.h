#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Whole-file reads and crash-safe replacement for everything the game keeps in its data folder
// (preferences, the player profile). A reader, or the next start after a crash or power cut,
// sees either the old contents or the new ones, never a mix or a truncated file. Files are made
// readable by their owner alone, and anything but a regular file in a file's place (a folder, a
// pipe, a device) is refused by every read and append rather than waited on or written into.
// Paths are plain strings, so that the units that keep files do not all read <filesystem>.
class AtomicFile {
public:
    // TooLarge: the file holds more than a read takes, so it cannot be one this program wrote.
    enum class ReadStatus { Ok, Missing, Failed, TooLarge };

    // What a read takes at most: every file the game keeps is a few kilobytes, and reading a
    // runaway one whole would cost its size in memory at every start.
    static constexpr std::size_t kMaxReadBytes = std::size_t(1) << 20;

    // Replaces file with contents: writes a temporary file beside it, flushes it to disk, renames
    // it over the old one and flushes the folder. A symbolic link in file's place is replaced by
    // the file, never written through. On failure the old file is untouched, no temporary file is
    // left behind, and error (when given) says what went wrong.
    static bool Write(const std::string& file, std::string_view contents,
                      std::string* error = nullptr);

    // Reads the whole file into out (bytes as they are). A file of more than maxBytes is not
    // read: out stays empty and the status is TooLarge.
    static ReadStatus Read(const std::string& file, std::string& out, std::string* error = nullptr,
                           std::size_t maxBytes = kMaxReadBytes);

    // Moves a file that could not be understood out of the way, to the first free name among
    // DamagedPath(file, 0), DamagedPath(file, 1) ..., so the player's data can still be looked at
    // or recovered; a copy set aside earlier is never replaced. Returns the name it now has, or
    // none (with the reason in error) when it could not be moved: it is then still at file.
    static std::optional<std::string> SetAside(const std::string& file,
                                               std::string* error = nullptr);
    // Keeps contents (a file's bytes as they were read, before a repair replaces them) at the
    // first free one of the same names, so the original stays at hand while file goes on being
    // used. A copy is written whole or not at all, and never replaces one kept earlier. Returns
    // its name, or none (with the reason in error).
    static std::optional<std::string> KeepCopy(const std::string& file, std::string_view contents,
                                               std::string* error = nullptr);
    // Damaged copies kept beside a file; past this many, setting one more aside fails.
    static constexpr unsigned kMaxDamagedCopies = 1000;
    // file.damaged, then file.damaged.1, file.damaged.2 ...
    static std::string DamagedPath(const std::string& file, unsigned number = 0);

    // Removes the temporary files left beside file by writes that were killed before they
    // finished. Those of a process still running (a write in flight) are left alone.
    static void RemoveStrays(const std::string& file);

    // Adds contents to the end of file, creating it when missing. A symbolic link in file's place
    // is refused rather than written through.
    static bool Append(const std::string& file, std::string_view contents,
                       std::string* error = nullptr);
    // Appends line as a line of its own: a line break goes first when the file does not end in
    // one, and after it when line has none.
    static bool AppendLine(const std::string& file, std::string_view line,
                           std::string* error = nullptr);

    // The temporary file a write tries at the given attempt: hidden, in the same folder (a rename
    // is only atomic within one file system), and unique to this process.
    static std::string TempPath(const std::string& file, unsigned attempt);

    // Called after every write, append and move that succeeded: the browser build copies its
    // data folder to the browser's storage then. A plain function, so nothing it reaches can
    // have gone before it is called.
    static void SetChangeListener(void (*listener)());

private:
    // Moves from to the first free damaged name of file.
    static std::optional<std::string> MoveToDamagedName(const std::string& from,
                                                        const std::string& file,
                                                        std::string* error);
    static bool AppendTo(const std::string& file, std::string_view contents, bool ownLine,
                         std::string* error);
};

}  // namespace engine
