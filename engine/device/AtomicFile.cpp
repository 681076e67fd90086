#include "engine/device/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {

namespace {

// Temporary names already taken (a write of this process in flight, or a stray left by a crash
// of an earlier process that had the same id) are skipped; this many tries is plenty.
constexpr unsigned kMaxAttempts = 64;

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

}  // namespace

fs::path AtomicFile::TempPath(const fs::path& file, unsigned attempt) {
    return FolderOf(file) / ("." + file.filename().string() + ".tmp-" + std::to_string(::getpid()) +
                             "-" + std::to_string(attempt));
}

fs::path AtomicFile::DamagedPath(const fs::path& file) {
    fs::path out = file;
    out += ".damaged";
    return out;
}

bool AtomicFile::Write(const fs::path& file, std::string_view contents, std::string* error) {
    if (file.filename().empty())
        return Fail(error, "no file name in " + file.string());
    fs::path temp;
    int fd = -1;
    for (unsigned attempt = 0; attempt < kMaxAttempts; ++attempt) {
        temp = TempPath(file, attempt);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            break;
    }
    if (fd < 0)
        return Fail(error, "cannot create " + temp.string() + ": " + ErrnoText(errno));

    auto abandon = [&](std::string what, int err) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        return Fail(error, what + " " + file.string() + ": " + ErrnoText(err));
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
    return true;
}

AtomicFile::ReadStatus AtomicFile::Read(const fs::path& file, std::string& out,
                                        std::string* error) {
    out.clear();
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (error)
            *error = "cannot open " + file.string() + ": " + ErrnoText(err);
        return err == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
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
                *error = "cannot read " + file.string() + ": " + ErrnoText(err);
            return ReadStatus::Failed;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadStatus::Ok;
}

bool AtomicFile::SetAside(const fs::path& file, std::string* error) {
    const fs::path damaged = DamagedPath(file);
    if (::rename(file.c_str(), damaged.c_str()) != 0)
        return Fail(error, "cannot move " + file.string() + " to " + damaged.string() + ": " +
                               ErrnoText(errno));
    SyncFolder(FolderOf(file));
    return true;
}

}  // namespace engine
