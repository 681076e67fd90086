#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// One run of a program to its end, as a shell would start it.
struct ProgramRun {
    int status = -1;  // the exit status; -1 when it did not exit by itself
    std::string out;
    std::string err;

    struct Setup {
        std::filesystem::path workDir;  // empty: the test's own
        // Set in the program's environment; an empty value removes the variable.
        std::map<std::string, std::string> env;
        int timeoutSeconds = 120;
        // The program's umask; none: the test's own.
        std::optional<mode_t> umask;
        // Largest file the program may write, in bytes (RLIMIT_FSIZE, with SIGXFSZ ignored so a
        // write beyond it fails as on a full disk); 0: no limit.
        std::uint64_t fileSizeLimit = 0;
        // Sent this signal after so many milliseconds of the run; 0: none.
        int signal = 0;
        int signalAfterMs = 0;
    };
    static ProgramRun Of(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const Setup& setup);
    static ProgramRun Of(const std::filesystem::path& program,
                         const std::vector<std::string>& args) {
        return Of(program, args, Setup{});
    }

    // The lines of standard error.
    std::vector<std::string> errLines() const;
};

// A whole file's bytes; empty when it cannot be read.
std::string Slurp(const std::filesystem::path& file);

}  // namespace testsupport
