#include "engine/device/DataFolder.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/device/Environment.h"
#include "engine/run/Runtime.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// Creates every missing folder on the way, owner-only like the platform's own per-user folders.
// Empty when the folder is there and writable, else the reason it is not.
std::string MakeWritableFolder(const fs::path& folder) {
    if (folder.empty())
        return "no folder given";
    fs::path at;
    for (const fs::path& part : folder) {
        at /= part;
        struct stat st {};
        if (::stat(at.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return at.string() + " is not a folder";
            continue;
        }
        if (errno != ENOENT)
            return at.string() + ": " + std::generic_category().message(errno);
        if (::mkdir(at.c_str(), 0700) != 0 && errno != EEXIST)
            return "cannot create " + at.string() + ": " + std::generic_category().message(errno);
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return folder.string() + " is not writable: " + std::generic_category().message(errno);
    return {};
}

std::string ErrnoText() {
    return std::generic_category().message(errno);
}

// The stand-in folder lies in a folder every user can write to, so it is used only when it is
// this user's own real folder, open to no one else. Empty when it is (made) so, else why not.
std::string MakePrivateFolder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return "cannot create " + folder.string() + ": " + ErrnoText();
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        return folder.string() + ": " + ErrnoText();
    if (S_ISLNK(st.st_mode))
        return folder.string() + " is a symbolic link";
    if (!S_ISDIR(st.st_mode))
        return folder.string() + " is not a folder";
    if (st.st_uid != ::getuid())
        return folder.string() + " belongs to another user";
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        return "cannot make " + folder.string() + " private: " + ErrnoText();
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return folder.string() + " is not writable: " + ErrnoText();
    return {};
}

// A fresh folder of a unique name, private from the start; empty when none can be made.
fs::path MakeUniqueFolder(const fs::path& near) {
    std::string name = near.string() + "-XXXXXX";
    return ::mkdtemp(name.data()) ? fs::path(name) : fs::path();
}

}  // namespace

DataFolder::DataFolder(Runtime& runtime) : runtime_(runtime) {}

DataFolder& DataFolder::Instance() {
    return Runtime::Current().Get<DataFolder>();
}

std::optional<std::string> DataFolder::DefaultPath(const Environment& env) {
    fs::path base;
    if (auto xdg = env.Get("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) {
        base = *xdg;
    } else if (auto home = env.Get("HOME")) {
        base = fs::path(*home) / ".local" / "share";
    } else {
        return std::nullopt;
    }
    return (base / kOrganisation / kApplication).string();
}

std::string DataFolder::FallbackPath(const Environment& env) {
    fs::path temp = "/tmp";
    if (auto tmpdir = env.Get("TMPDIR"); tmpdir && fs::path(*tmpdir).is_absolute())
        temp = *tmpdir;
    return (temp / ("OrbFuse-" + std::to_string(::getuid()))).string();
}

std::string DataFolder::Prepare(const std::string& folder) {
    return MakeWritableFolder(folder);
}

bool DataFolder::SetPath(const std::string& folder) {
    return Settle(folder, "the data folder");
}

const std::string& DataFolder::path() {
    if (!settled_) {
        if (auto def = DefaultPath(Environment::Instance())) {
            Settle(*def, "the per-user data folder");
        } else {
            Settle({}, "the per-user data folder (neither XDG_DATA_HOME nor HOME is set)");
        }
    }
    return path_;
}

std::string DataFolder::File(std::string_view name) {
    return path().empty() ? std::string() : (fs::path(path()) / name).string();
}

bool DataFolder::Settle(const std::string& wanted, std::string_view why) {
    settled_ = true;
    const std::string problem = MakeWritableFolder(wanted);
    if (problem.empty()) {
        path_ = wanted;
        fallback_ = false;
        return true;
    }
    fallback_ = true;
    const std::string shared = FallbackPath(Environment::Instance());
    std::string line = "cannot use " + std::string(why) + " " + wanted + " (" + problem + "); ";
    if (const std::string refused = MakePrivateFolder(shared); refused.empty()) {
        path_ = shared;
    } else {
        // Someone else's folder, or a link to one, would see or steer what the game writes.
        path_ = MakeUniqueFolder(shared).string();
        line += "not " + shared + " either (" + refused + "); ";
    }
    line += path_.empty() ? "nothing will be saved"
                          : "keeping data in " + path_ +
                                " instead, which lasts only as long as the temporary folder";
    runtime_.log().Write(LogLevel::Error, line);
    // The player must hear of it even when the log is off: their progress is at stake.
    if (!runtime_.log().Enabled())
        std::fprintf(stderr, "%s: %s\n", kApplication, line.c_str());
    return false;
}

}  // namespace engine
