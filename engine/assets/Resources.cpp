/*
 * Turns resource paths into files below one asset root and keeps what was loaded from them.
 * Resolve first applies IsConfined, then tries the extensions in order and checks that the real
 * file still lies under canonicalRoot_; LoadPrefab and the Load template both find their files
 * through it. Results go into prefabs_ and cache_, with a null entry for a failure, so a bad path
 * is not tried again until SetRoot empties both maps. ListFolder yields paths in the form that
 * Load accepts.
 */
#include "engine/assets/Resources.h"

#include <nlohmann/json.hpp>
#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonField.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/run/Runtime.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// A prefab object is an object in a list of children; its fields and components nest a few
// levels more.
constexpr int kMaxPrefabJsonDepth = 2 * Prefab::kMaxDepth + 16;
// Raising Prefab::kMaxDepth by one moves the bound by two and stops the build here until
// kMaxJsonDepth follows.
static_assert(kMaxPrefabJsonDepth == kMaxJsonDepth, "every JSON file is held to the prefab bound");

}  // namespace

// Null means the file could not be opened or is too large; an empty file gives an asset with empty
// text.
Unique<TextAsset> TextAsset::LoadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return nullptr;
    std::string text;
    char buffer[65536];
    // The last read usually comes up short and fails the stream, yet gcount still reports its
    // bytes: a file of 70000 bytes arrives as 65536 and then 4464. Without the gcount test that
    // tail would be lost.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        const auto n = static_cast<std::size_t>(in.gcount());
        // Tested before appending, so text never grows past the limit. A file of exactly 2097152
        // bytes is accepted, one byte more is not.
        if (text.size() + n > Resources::kMaxTextBytes) {
            Log::Error("text asset " + file + " is larger than " +
                       std::to_string(Resources::kMaxTextBytes >> 20) + " MiB; not loaded");
            return nullptr;
        }
        text.append(buffer, n);
    }
    auto asset = MakeUnique<TextAsset>();
    asset->text = std::move(text);
    return asset;
}

Resources::Resources(Runtime& runtime) : runtime_(runtime) {
    ComponentRegistry::Global().ReportProblems(runtime.log());
    SetRoot(DefaultRoot());
}

Resources& Resources::Instance() {
    return Runtime::Current().Get<Resources>();
}

// The environment value is returned without a look at the disk, and one that is set but empty
// counts as unset.
std::optional<std::string> Resources::FindDefaultRoot() {
    if (const char* env = std::getenv("ORBFUSE_ASSETS"); env && *env)
        return std::string(env);
    std::error_code ec;
    // The DataTables folder marks the right place, so an unrelated folder named assets on the way
    // up is passed over.
    const auto holdsAssets = [&ec](const fs::path& dir) {
        return fs::is_directory(dir / "DataTables", ec);
    };
    // Beside the program as the build lays it out (also for the tests in folders below it), or
    // where an installation puts them: <prefix>/games/orbfuse, <prefix>/share/orbfuse/assets.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            for (const fs::path& candidate : {dir / "assets", dir / "share" / "orbfuse" / "assets"})
                if (holdsAssets(candidate))
                    return candidate.string();
            // The parent of "/" is "/" again, so dir never becomes empty on an absolute path and
            // the loop would not end without this.
            if (dir == dir.root_path())
                break;
        }
    }
    // ec is tested before holdsAssets runs, because that call overwrites it.
    if (const fs::path here = fs::current_path(ec) / "assets"; !ec && holdsAssets(here))
        return here.string();
    return std::nullopt;
}

std::string Resources::DefaultRoot() {
    std::error_code ec;
    return FindDefaultRoot().value_or((fs::current_path(ec) / "assets").string());
}

// Emptying the maps destroys every cached asset and prefab, so pointers handed out earlier must
// not be used after this call.
void Resources::SetRoot(const std::string& root) {
    root_ = root;
    std::error_code ec;
    // Resolve compares real paths with this one. If the root were itself a link and kept as
    // spelled, every file in it would seem to lie outside. The weak form also accepts a root that
    // does not exist yet.
    canonicalRoot_ = fs::weakly_canonical(root, ec).string();
    if (ec)
        canonicalRoot_ = root;
    cache_.clear();
    prefabs_.clear();
}

// Judges the spelling alone and touches no file; links are left to Resolve. Whole parts are
// compared, so "a..b" passes while "a/../b" is refused even though it would stay inside. A zero
// byte would cut the name short in system calls.
bool Resources::IsConfined(std::string_view path) const {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    for (const auto& part : fs::path(path))
        if (part == "..")
            return false;
    return true;
}

// The first extension with a file wins: with .ogg before .wav, "Music/Bgm" gives Bgm.ogg when both
// exist. The extension is appended, not replaced, so a dot within the name survives.
std::optional<std::string> Resources::Resolve(std::string_view path,
                                              std::span<const char* const> extensions) const {
    if (!IsConfined(path)) {
        runtime_.log().Write(LogLevel::Error, "resource path refused (outside the asset root): " +
                                                  std::string(path));
        return std::nullopt;
    }
    std::error_code ec;
    for (const char* ext : extensions) {
        fs::path candidate = fs::path(root_) / (std::string(path) + ext);
        if (!fs::is_regular_file(candidate, ec))
            continue;
        // A link inside the tree must not lead out of it.
        const fs::path real = fs::canonical(candidate, ec);
        if (ec)
            continue;
        // With the root /srv/assets, /srv/assets/Music/Bgm.ogg becomes Music/Bgm.ogg, while
        // /srv/other/x becomes ../other/x and is refused. The result is empty when no relative
        // form exists.
        auto rel = real.lexically_relative(canonicalRoot_);
        if (rel.empty() || *rel.begin() == "..") {
            runtime_.log().Write(
                LogLevel::Error,
                "resource path refused (leads outside the asset root): " + std::string(path));
            return std::nullopt;
        }
        return candidate.string();
    }
    return std::nullopt;
}

// An empty folder name stands for the whole root, which is why it skips the IsConfined test that
// would refuse it.
std::vector<std::string> Resources::ListFolder(std::string_view folder,
                                               std::span<const char* const> extensions) const {
    std::vector<std::string> out;
    if (!folder.empty() && !IsConfined(folder)) {
        runtime_.log().Write(LogLevel::Error, "resource folder refused (outside the asset root): " +
                                                  std::string(folder));
        return out;
    }
    const fs::path dir = fs::path(root_) / std::string(folder);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        runtime_.log().Write(LogLevel::Warning,
                             "resource folder not found: " + std::string(folder));
        return out;
    }
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const std::string ext = it->path().extension().string();
        bool matches = false;
        for (const char* e : extensions)
            matches |= (ext == e && *e);
        if (!matches)
            continue;
        fs::path rel = it->path().lexically_relative(root_);
        // Resolve appends the extension again, so Music/Bgm.ogg is listed as Music/Bgm.
        rel.replace_extension();
        out.push_back(rel.generic_string());
    }
    // Bgm.ogg and Bgm.wav both yield Music/Bgm; sorting brings such duplicates together for
    // unique, and makes the result independent of the order in which the file system lists
    // entries.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void Resources::LogFailure(std::string_view path, std::string_view what) {
    runtime_.log().Write(LogLevel::Warning,
                         "resource " + std::string(what) + ": " + std::string(path));
}

std::string Resources::NameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

void Resources::Unload(const Asset* asset) {
    // Found by address alone: an asset already unloaded is not looked into.
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        // Remembered failures are null entries, so without the second test a null argument would
        // erase one of them.
        if (it->second.get() == asset && asset) {
            cache_.erase(it);
            return;
        }
    }
}

// Nested prefabs can come back into this method through FromJson, which receives this object. The
// entry in prefabs_ is written only at the end, so loadingPrefabs_ has to recognise a prefab that
// is still being built.
Prefab* Resources::LoadPrefab(std::string_view path) {
    if (auto it = prefabs_.find(path); it != prefabs_.end())
        return it->second.get();
    const std::string key(path);
    // If A nests B and B nests A, the list holds A and B when A is asked for again. The refusal is
    // not cached, since the outer load of A still writes its own entry.
    if (std::find(loadingPrefabs_.begin(), loadingPrefabs_.end(), key) != loadingPrefabs_.end()) {
        runtime_.log().Write(LogLevel::Error, "prefab " + key + ": nests itself, refused");
        return nullptr;
    }
    Unique<Prefab> prefab;
    if (auto file = Resolve(path, kPrefabExtensions)) {
        auto text = TextAsset::LoadFile(*file);
        // Depth is measured on the raw text, so a file over the bound is never parsed into a tree.
        // The parser is told not to throw; malformed text comes back as a discarded value.
        const bool tooDeep = text && JsonNestsDeeperThan(text->text, kMaxPrefabJsonDepth);
        nlohmann::json json = text && !tooDeep ? nlohmann::json::parse(text->text, nullptr, false)
                                               : nlohmann::json(nlohmann::json::value_t::discarded);
        if (!text) {
            runtime_.log().Write(LogLevel::Error, "prefab " + key + ": cannot be read, not loaded");
        } else if (tooDeep) {
            runtime_.log().Write(LogLevel::Error, "prefab " + key + ": nested more than " +
                                                      std::to_string(Prefab::kMaxDepth) +
                                                      " levels deep; refused");
        } else if (json.is_discarded() || !json.is_object()) {
            runtime_.log().Write(LogLevel::Error, "prefab " + key + ": malformed JSON, not loaded");
        } else {
            loadingPrefabs_.push_back(key);
            prefab = Prefab::FromJson(AsFieldValue(json), key, *this);
            loadingPrefabs_.pop_back();
            prefab->path = key;
            prefab->name = NameOf(path);
        }
    } else {
        LogFailure(path, "not found");
    }
    // Taken before the move, which leaves prefab empty.
    Prefab* raw = prefab.get();
    prefabs_[key] = std::move(prefab);
    return raw;
}

}  // namespace engine
