#include "engine/device/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {

namespace {

// Temporary names already taken (a write of this process in flight, or a stray left by a crash
// of an earlier process that had the same id) are skipped; this many tries is plenty.
constexpr unsigned kMaxAttempts = 64;

// The player's files are the player's, whatever the umask says.
constexpr mode_t kPlayerOnly = 0600;

bool Fail(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
    return false;
}

std::string ErrnoText(int err) {
    return std::generic_category().message(err);
}

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Makes the rename itself durable. Some file systems cannot sync a folder; that is not a failure
// of the write.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

void (*changeListener)() = nullptr;

void Changed() {
    if (changeListener)
        changeListener();
}

// Every temporary name of file starts so; the writer's process id and the attempt follow.
std::string TempPrefix(const fs::path& file) {
    return "." + file.filename().string() + ".tmp-";
}

// Moves from to to unless something is at to already. 0, or the errno.
int MoveWithoutReplacing(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
#endif
    // A file system that cannot rename that way: a hard link is only ever made at a free name.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    if (errno == EEXIST)
        return errno;
    // Nor link: look first. Only this program writes in its data folder, so nothing can take the
    // name between the look and the rename.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// The process id in a temporary name of TempPath's form ("<prefix><pid>-<attempt>").
std::optional<pid_t> WriterOf(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix))
        return std::nullopt;
    name.remove_prefix(prefix.size());
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (ec != std::errc() || pid <= 0 || end == name.data() + name.size() || *end != '-')
        return std::nullopt;
    return pid;
}

// What stands at a path that is not a file, for the line that refuses it.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "not a regular file";
}

// Opens file without waiting: a pipe planted in its place would otherwise hold the open until
// someone writes to it (or reads from it), and the start of the game with it. Anything but a
// regular file is closed again and refused. The descriptor, or -1 with errno set (ENOENT
// included) and, for a refused kind, what stands there in kind.
int OpenRegular(const std::string& file, int flags, std::string& kind) {
    const int fd = ::open(file.c_str(), flags | O_NONBLOCK | O_CLOEXEC, kPlayerOnly);
    if (fd < 0) {
        // A pipe nobody reads refuses a write-only open (ENXIO): still told as what it is.
        const int err = errno;
        struct stat st {};
        if (err != ENOENT && ::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode) &&
            !S_ISLNK(st.st_mode))
            kind = KindOf(st.st_mode);
        errno = err;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        kind = KindOf(st.st_mode);
        errno = EINVAL;
        return -1;
    }
    // Reads and writes of a regular file never wait anyway; cleared for the rule's sake.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::string OpenProblem(const std::string& file, const std::string& kind, int err) {
    return "cannot open " + file + ": " +
           (kind.empty() ? ErrnoText(err) : "it is " + kind + ", not a regular file");
}

bool StillRunning(pid_t pid) {
    return pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM);
}

}  // namespace

std::string AtomicFile::TempPath(const std::string& file, unsigned attempt) {
    return (FolderOf(file) /
            (TempPrefix(file) + std::to_string(::getpid()) + "-" + std::to_string(attempt)))
        .string();
}

std::string AtomicFile::DamagedPath(const std::string& file, unsigned number) {
    std::string out = file;
    out += ".damaged";
    if (number > 0)
        out += "." + std::to_string(number);
    return out;
}

bool AtomicFile::Write(const std::string& file, std::string_view contents, std::string* error) {
    if (fs::path(file).filename().empty())
        return Fail(error, "no file name in " + file);
    std::string temp;
    int fd = -1;
    for (unsigned attempt = 0; attempt < kMaxAttempts; ++attempt) {
        temp = TempPath(file, attempt);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPlayerOnly);
        if (fd >= 0 || errno != EEXIST)
            break;
    }
    if (fd < 0)
        return Fail(error, "cannot create " + temp + ": " + ErrnoText(errno));

    auto abandon = [&](std::string what, int err) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        return Fail(error, what + " " + file + ": " + ErrnoText(err));
    };
    if (!WriteAll(fd, contents))
        return abandon("cannot write", errno);
    if (::fsync(fd) != 0)
        return abandon("cannot flush", errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return abandon("cannot write", errno);
    if (::rename(temp.c_str(), file.c_str()) != 0)
        return abandon("cannot replace", errno);
    SyncFolder(FolderOf(file));
    Changed();
    return true;
}

AtomicFile::ReadStatus AtomicFile::Read(const std::string& file, std::string& out,
                                        std::string* error, std::size_t maxBytes) {
    out.clear();
    std::string kind;
    const int fd = OpenRegular(file, O_RDONLY, kind);
    if (fd < 0) {
        const int err = errno;
        if (error)
            *error = OpenProblem(file, kind, err);
        return kind.empty() && err == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    }
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            out.clear();
            if (error)
                *error = "cannot read " + file + ": " + ErrnoText(err);
            return ReadStatus::Failed;
        }
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            out.clear();
            if (error)
                *error = file + " holds more than the " + std::to_string(maxBytes) +
                         " bytes a file of the game may hold";
            return ReadStatus::TooLarge;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadStatus::Ok;
}

std::optional<std::string> AtomicFile::SetAside(const std::string& file, std::string* error) {
    return MoveToDamagedName(file, file, error);
}

std::optional<std::string> AtomicFile::MoveToDamagedName(const std::string& from,
                                                         const std::string& file,
                                                         std::string* error) {
    for (unsigned number = 0; number < kMaxDamagedCopies; ++number) {
        const std::string damaged = DamagedPath(file, number);
        const int err = MoveWithoutReplacing(from, damaged);
        if (err == EEXIST)
            continue;
        if (err != 0) {
            Fail(error, "cannot move " + from + " to " + damaged + ": " + ErrnoText(err));
            return std::nullopt;
        }
        SyncFolder(FolderOf(file));
        Changed();
        return damaged;
    }
    Fail(error, "cannot move " + file + " aside: " + std::to_string(kMaxDamagedCopies) +
                    " damaged copies are there already");
    return std::nullopt;
}

std::optional<std::string> AtomicFile::KeepCopy(const std::string& file, std::string_view contents,
                                                std::string* error) {
    // Staged under a temporary name of this process (one no write of file uses), so a crash
    // leaves a stray that the next start clears rather than a cut-off copy.
    const std::string staged = TempPath(file, kMaxAttempts);
    const int fd =
        ::open(staged.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        Fail(error, "cannot create " + staged + ": " + ErrnoText(errno));
        return std::nullopt;
    }
    const bool written = WriteAll(fd, contents) && ::fsync(fd) == 0;
    const int err = errno;
    if (::close(fd) != 0 || !written) {
        ::unlink(staged.c_str());
        Fail(error, "cannot write " + staged + ": " + ErrnoText(written ? errno : err));
        return std::nullopt;
    }
    const std::optional<std::string> kept = MoveToDamagedName(staged, file, error);
    if (!kept) {
        ::unlink(staged.c_str());
        return std::nullopt;
    }
    return kept;
}

void AtomicFile::RemoveStrays(const std::string& file) {
    const std::string prefix = TempPrefix(file);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(FolderOf(file), ec)) {
        const std::string name = entry.path().filename().string();
        const std::optional<pid_t> writer = WriterOf(name, prefix);
        if (!writer || StillRunning(*writer))
            continue;
        // Files and links only: whatever else carries such a name is not ours to remove.
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
            ::unlink(entry.path().c_str());
    }
}

bool AtomicFile::Append(const std::string& file, std::string_view contents, std::string* error) {
    return AppendTo(file, contents, false, error);
}

bool AtomicFile::AppendLine(const std::string& file, std::string_view line, std::string* error) {
    return AppendTo(file, line, true, error);
}

bool AtomicFile::AppendTo(const std::string& file, std::string_view contents, bool ownLine,
                          std::string* error) {
    std::string kind;
    // Read too: a line of its own looks at the last byte first.
    const int fd = OpenRegular(file, O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW, kind);
    if (fd < 0)
        return Fail(error, OpenProblem(file, kind, errno));
    bool written = true;
    if (ownLine) {
        // A last line without its line break (a write cut short by a crash) ends here, so the
        // new line is not glued onto it. One write, so the line goes in whole or not at all as
        // far as the system can make it so.
        struct stat st {};
        char last = '\n';
        if (::fstat(fd, &st) == 0 && st.st_size > 0)
            written = ::pread(fd, &last, 1, st.st_size - 1) == 1;
        std::string line;
        line.reserve(contents.size() + 2);
        if (last != '\n')
            line += '\n';
        line += contents;
        if (contents.empty() || contents.back() != '\n')
            line += '\n';
        written = written && WriteAll(fd, line);
    } else {
        written = WriteAll(fd, contents);
    }
    if (!written) {
        const int err = errno;
        ::close(fd);
        return Fail(error, "cannot write " + file + ": " + ErrnoText(err));
    }
    if (::close(fd) != 0)
        return Fail(error, "cannot write " + file + ": " + ErrnoText(errno));
    Changed();
    return true;
}

void AtomicFile::SetChangeListener(void (*listener)()) {
    changeListener = listener;
}

}  // namespace engine
