/*
 * Runs a program as a child process and collects its exit status and both output streams for a
 * test to check. The child applies the requested setup to itself between fork and exec, so the
 * test process keeps its own environment, folder, umask and limits. Output goes through files
 * rather than pipes, so the parent can wait first and read afterwards without the child blocking
 * on a full pipe.
 */
#include "tests/app/ProgramRun.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/TempDir.h"

namespace testsupport {

std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

ProgramRun ProgramRun::Of(const std::filesystem::path& program,
                          const std::vector<std::string>& args, const Setup& setup) {
    TempDir outputs;
    const std::filesystem::path out = outputs / "out", err = outputs / "err";
    std::vector<std::string> all = {program.string()};
    all.insert(all.end(), args.begin(), args.end());
    const pid_t pid = fork();
    if (pid == 0) {
        for (const auto& [name, value] : setup.env) {
            if (value.empty()) {
                ::unsetenv(name.c_str());
            } else {
                ::setenv(name.c_str(), value.c_str(), 1);
            }
        }
        // _exit ends the forked copy without running the test process's exit handlers or flushing
        // its buffered output a second time.
        if (!setup.workDir.empty() && ::chdir(setup.workDir.c_str()) != 0)
            _exit(126);
        if (setup.umask)
            ::umask(*setup.umask);
        if (setup.fileSizeLimit > 0) {
            const rlimit limit{setup.fileSizeLimit, setup.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            // Kept across exec: a write past the limit fails with EFBIG instead of killing.
            ::signal(SIGXFSZ, SIG_IGN);
        }
        ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
        ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
        // A run that hangs is ended rather than holding the suite up.
        ::alarm(static_cast<unsigned>(setup.timeoutSeconds));
        // The pointers refer into the strings of all, which must stay unchanged until execv; the
        // list must end in a null pointer.
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        _exit(127);
    }
    ProgramRun run;
    int status = 0;
    if (pid > 0 && setup.signal != 0) {
        const auto due =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(setup.signalAfterMs);
        // The loop ends at the due time or as soon as waitpid reaps a program that finished early.
        while (std::chrono::steady_clock::now() < due && ::waitpid(pid, &status, WNOHANG) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // If the loop already reaped the child, this call returns -1 rather than 0, so no signal
        // is sent and status still holds the loop's result.
        if (::waitpid(pid, &status, WNOHANG) == 0)
            ::kill(pid, setup.signal);
        else
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Waits for a child not yet reaped. One ended by a signal, the alarm's included, leaves -1.
    if (pid > 0 && run.status == -1 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    run.out = Slurp(out);
    run.err = Slurp(err);
    return run;
}

std::vector<std::string> ProgramRun::errLines() const {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace testsupport
